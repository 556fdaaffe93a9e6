// Reminders one, three and seven days after leaving, rescheduled on every departure, and the desktop's
// schedule that shows a due reminder once at the next start.
#include "platform/rx/Subject.h"
#include "platform/services/notifications/ReminderSchedule.h"
#include "services/notifications/NotificationsImplementationDesktop.h"
#include "services/notifications/NotificationsService.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Game::Src::Services::Notifications::NotificationsService;
using Game::Src::Services::Notifications::Implementation::NotificationsImplementationDesktop;
using Platform::Services::Notifications::Reminder;
using Platform::Services::Notifications::ReminderSchedule;
using Platform::Services::Notifications::SameMinuteDaysLater;

// Local time in a named zone for one test, restored afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ"))
            _old = old;
        setenv("TZ", zone, 1);
        // The C library's local time functions pick up the changed variable through tzset. The
        // setting holds for the whole process, which is why the destructor has to undo it.
        tzset();
    }
    ~TimeZone()
    {
        // An unset variable and an empty one mean different things, so the optional keeps them
        // apart.
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

std::time_t Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t {};
    // tm counts years from 1900 and months from 0, so 2026 is stored as 126 and March as 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 or 1 would shift the result by an hour for part of the year.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The process id and the object's address keep the names of folders in use at the same time apart.
// The folder and its contents go with the object.
struct TempFolder {
    TempFolder()
        : Path(fs::temp_directory_path()
            / ("tintara-notifications-" + std::to_string(::getpid()) + "-"
                + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
    {
        fs::create_directories(Path);
    }
    ~TempFolder() { fs::remove_all(Path); }
    fs::path Path;
};

TEST(ReminderTimes, SameMinuteOnLaterCalendarDaysAcrossDaylightSaving)
{
    if (!fs::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time zone data";
    // Must come before the cases, because Local turns their dates into times using the zone in
    // force.
    TimeZone berlin("Europe/Berlin");
    struct Case {
        std::time_t Now;
        int Days;
        std::time_t Expected;
    };
    const Case cases[] = {
        { Local(2026, 6, 10, 18, 42, 37), 1, Local(2026, 6, 11, 18, 42, 0) },
        { Local(2026, 6, 10, 18, 42, 37), 3, Local(2026, 6, 13, 18, 42, 0) },
        { Local(2026, 6, 10, 18, 42, 37), 7, Local(2026, 6, 17, 18, 42, 0) },
        // Summer time starts on 29 March: the next evening is 23 hours away, still at 18:42.
        { Local(2026, 3, 28, 18, 42, 37), 1, Local(2026, 3, 29, 18, 42, 0) },
        // The end of a month rolls into the next.
        { Local(2026, 1, 30, 23, 59, 59), 3, Local(2026, 2, 2, 23, 59, 0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameMinuteDaysLater(c.Now, c.Days), c.Expected) << c.Now << " +" << c.Days;
    // Confirms that the zone change really took effect; without it the spring case would pass as a
    // plain 24-hour step.
    EXPECT_EQ(Local(2026, 3, 29, 18, 42, 0) - Local(2026, 3, 28, 18, 42, 0), 23 * 3600);
}

// Desktop and Service read the same Now through their callbacks, so a test moves both clocks with
// one assignment. The callbacks capture this, so a copied or moved fixture would still refer to
// the old object.
struct Fixture {
    TempFolder Folder;
    std::time_t Now = 1'800'000'000;
    std::vector<std::pair<std::string, std::string>> Shown;
    bool DesktopAnswers = true;
    NotificationsImplementationDesktop Desktop { ReminderSchedule(Folder.Path / "schedule.json"),
        [this](const std::string& title, const std::string& text) {
            Shown.emplace_back(title, text);
            return DesktopAnswers;
        },
        [this] { return Now; } };
    Brelk::Variables::BoolVariable Prompted { "prompted", false };
    Brelk::Variables::BoolVariable Enabled { "enabled", true };
    Platform::Rx::Subject<Platform::Rx::Unit> Paused;
    NotificationsService Service { NotificationsService::Dependencies {
        .Implementation = Desktop,
        .WasUserPromptedForNotification = Prompted,
        .RemindersEnabled = Enabled,
        .Paused = Paused.AsObservable(),
        .Translate = [](const std::string& term) { return "[" + term + "]"; },
        .Clock = [this] { return Now; },
    } };

    // Loads the file through a separate schedule object, so tests see what was saved to disk and
    // not what Desktop holds in memory.
    std::vector<Reminder> Pending() const { return ReminderSchedule(Folder.Path / "schedule.json").Load(); }
};

TEST(NotificationsService, EachDepartureLeavesExactlyThreeRemindersCountedFromIt)
{
    Fixture f;
    f.Service.Init();
    // Init alone already schedules all three, before any departure is signalled.
    ASSERT_EQ(f.Pending().size(), 3u);
    // The brackets come from the fixture's Translate, so they show that the texts are translated
    // while the title is not.
    EXPECT_EQ(f.Pending()[0].Text, "[Get your daily dose of relaxation, color now!]");
    EXPECT_EQ(f.Pending()[1].Text, "[NotificationIdle]");
    EXPECT_EQ(f.Pending()[0].Title, "Tintara");

    // The second departure is ten minutes after the first. The reminders must be replaced, not
    // added to, and their times counted from the later one.
    f.Now += 3600;
    f.Paused.OnNext({});
    f.Now += 600;
    f.Paused.OnNext({});
    const auto pending = f.Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].FireTime, SameMinuteDaysLater(f.Now, 1));
    EXPECT_EQ(pending[1].FireTime, SameMinuteDaysLater(f.Now, 3));
    EXPECT_EQ(pending[2].FireTime, SameMinuteDaysLater(f.Now, 7));
    EXPECT_TRUE(f.Shown.empty());
}

TEST(NotificationsService, SwitchedOffNothingIsPendingAndOnSchedulesAgain)
{
    Fixture f;
    f.Service.Init();
    // Switching off clears the schedule at once, and switching on below fills it again, with no
    // departure needed for either.
    f.Enabled.SetCurrentValue(false);
    EXPECT_TRUE(f.Pending().empty());
    f.Paused.OnNext({});
    EXPECT_TRUE(f.Pending().empty()) << "leaving while off schedules nothing";
    f.Enabled.SetCurrentValue(true);
    EXPECT_EQ(f.Pending().size(), 3u);
}

TEST(DesktopNotifications, ADueReminderIsShownOnceAtTheNextStartAndTheRestWait)
{
    Fixture f;
    f.Service.Init();
    // The app was closed for two days: the first reminder is due, the other two are not.
    f.Now = SameMinuteDaysLater(f.Now, 2);
    // A second Init on the same service plays the part of the next start. Two days on, only the
    // one-day reminder has passed its time.
    f.Service.Init();
    ASSERT_EQ(f.Shown.size(), 1u);
    EXPECT_EQ(f.Shown[0].second, "[Get your daily dose of relaxation, color now!]");
    // The clock has not moved, so a reminder left in the schedule after being shown would appear a
    // second time here.
    f.Desktop.Init();
    EXPECT_EQ(f.Shown.size(), 1u) << "shown once";
}

TEST(DesktopNotifications, ATornScheduleIsKeptAsideAndStartsEmpty)
{
    Fixture f;
    // The text breaks off inside a string, so it cannot be parsed. The temporary stream closes at
    // the end of this statement, which puts the content on disk before Init reads it.
    std::ofstream(f.Folder.Path / "schedule.json") << R"({"Reminders":[{"FireTime":1,"Title":"Tin)";
    f.Service.Init();
    EXPECT_TRUE(f.Shown.empty());
    EXPECT_TRUE(fs::exists(f.Folder.Path / "schedule.json.bad"));
    // The damaged file must not stop Init from going on to save three new reminders.
    EXPECT_EQ(f.Pending().size(), 3u);
}

} // namespace
