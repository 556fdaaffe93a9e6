/*
 * Checks how a group of variables is saved and restored as one JSON document. A persistor turns
 * its variables into pairs of key and text under Items, a serializer puts that document into a
 * file or a preferences entry, and a watcher decides when to save. Loading goes item by item, so
 * one missing or bad value does not cost the others, and a file that cannot be read is set aside.
 * Each variable also has its own Load, which resets it to its default unless a value was restored.
 * Expected log texts keep the logged spelling, odd or not.
 */
#include "TestSupport.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "variables/TypedVariables.h"
#include "variables/persistance/PersistentDataSerializer.h"
#include "variables/persistance/PreferencesSerializer.h"
#include "variables/persistance/SaveDataWatcher.h"
#include "variables/persistance/VariablePersistor.h"
#include "variables/utils/JsonHelper.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

using namespace Brelk::Variables;
using namespace Brelk::Variables::Persistance;
using Platform::Core::LogLevel;
using VariablesTests::LogCapture;
using VariablesTests::TempFolder;

namespace {

const std::string P = "<color=#4169E1>Persistor</color> - ";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A persistor of three variables stored as the file "settings" in a fresh folder.
struct Fixture {
    // Members are built in the order they are declared. The serializer needs the folder's path,
    // and the persistor gets pointers to the variables and the serializer, so all of them must
    // stay ahead of it.
    TempFolder Folder;
    PersistentDataSerializer Serializer { Folder.Path() };
    IntVariable Count { "count", 1 };
    BoolVariable Accepted { "accepted", false };
    StringVariable Name { "name", "anon" };
    VariablePersistor Persistor { "settings", { &Count, &Accepted, &Name }, &Serializer };

    std::string Path() const { return Folder.File("settings"); }
};

} // namespace

TEST(VariablePersistor, WritesTheCompactItemsDocumentInListOrder)
{
    Fixture f;
    f.Count.SetCurrentValue(5);
    f.Accepted.SetCurrentValue(true);
    f.Name.SetCurrentValue("say \"hi\"");
    f.Persistor.Save();
    // Values are stored as text whatever their type, 5 as "5" and true as "True" with a capital,
    // and the document has no spaces between its parts.
    EXPECT_EQ(ReadFile(f.Path()),
        R"({"Items":[{"Key":"count","Value":"5"},{"Key":"accepted","Value":"True"},)"
        R"({"Key":"name","Value":"say \"hi\""}]})");
}

TEST(VariablePersistor, FirstRunWarnsKeepsDefaultsAndTheFirstSaveCreatesTheFile)
{
    LogCapture log;
    Fixture f;
    f.Persistor.Load();
    f.Count.Load();
    EXPECT_TRUE(log.Has(LogLevel::Info, P + "Loading data from persistent storage"));
    EXPECT_TRUE(log.Has(LogLevel::Info, P + "Loading data from \"" + f.Path() + "\""));
    EXPECT_TRUE(log.Has(
        LogLevel::Warning, P + "Load was unsuccesfull, this might be because no save file was created previously"));
    EXPECT_EQ(f.Count.CurrentValue(), 1);
    EXPECT_FALSE(f.Count.SkipDefaultValueReset);

    f.Persistor.Save();
    EXPECT_TRUE(log.Has(LogLevel::Info, P + "Saving data to persistent storage"));
    EXPECT_TRUE(log.Has(LogLevel::Info, P + "Saving data to \"" + f.Path() + "\""));
    EXPECT_TRUE(std::filesystem::exists(f.Path()));
}

enum class Order { PersistorFirst, VariableFirst };

class LoadOrder : public ::testing::TestWithParam<Order> { };

TEST_P(LoadOrder, RestoredValueSurvivesEitherOrderAndUnstoredOnesStartAtDefault)
{
    TempFolder folder;
    PersistentDataSerializer serializer(folder.Path());
    WriteFile(folder.File("progress"), R"({"Items":[{"Key":"level","Value":"9"}]})");
    IntVariable level("level", 1);
    IntVariable unsaved("unsaved", 3);
    unsaved.SetCurrentValue(50); // what code set in the previous run
    VariablePersistor persistor("progress", { &level, &unsaved }, &serializer);

    // Persistor first: level becomes 9, and its skip flag makes its own Load leave it alone.
    // Variable first: level is reset to 1 and the persistor then writes 9. The other variable has
    // no item, so its own Load takes it from 50 back to 3 in either order.
    if (GetParam() == Order::PersistorFirst) {
        persistor.Load();
        level.Load();
        unsaved.Load();
    } else {
        level.Load();
        unsaved.Load();
        persistor.Load();
    }
    EXPECT_EQ(level.CurrentValue(), 9);
    EXPECT_EQ(unsaved.CurrentValue(), 3);
}

INSTANTIATE_TEST_SUITE_P(Orders, LoadOrder, ::testing::Values(Order::PersistorFirst, Order::VariableFirst));

TEST(VariablePersistor, MissingItemIsWarnedAndTheOthersRestored)
{
    LogCapture log;
    Fixture f;
    WriteFile(f.Path(), R"({"Items":[{"Key":"count","Value":"4"},{"Key":"name","Value":"Ada"}]})");
    f.Persistor.Load();
    EXPECT_EQ(f.Count.CurrentValue(), 4);
    EXPECT_EQ(f.Name.CurrentValue(), "Ada");
    EXPECT_FALSE(f.Accepted.CurrentValue());
    EXPECT_TRUE(log.Has(LogLevel::Warning, P + "Item \"accepted\" not found in persistent storage"));
    // The flag is set for a variable that got a value. It stays false for accepted, whose own Load
    // may still apply the default.
    EXPECT_TRUE(f.Count.SkipDefaultValueReset);
    EXPECT_FALSE(f.Accepted.SkipDefaultValueReset);
}

TEST(VariablePersistor, UnparsableItemKeepsItsDefaultAndTheRestLoad)
{
    LogCapture log;
    Fixture f;
    // The text "many" is not a number, so count alone fails. A lower-case "true" is accepted
    // although saving writes "True".
    WriteFile(f.Path(),
        R"({"Items":[{"Key":"count","Value":"many"},{"Key":"accepted","Value":"true"},)"
        R"({"Key":"name","Value":"Ada"}]})");
    f.Persistor.Load();
    f.Count.Load();
    EXPECT_EQ(f.Count.CurrentValue(), 1);
    EXPECT_FALSE(f.Count.SkipDefaultValueReset);
    EXPECT_TRUE(f.Accepted.CurrentValue());
    EXPECT_EQ(f.Name.CurrentValue(), "Ada");
    EXPECT_EQ(log.CountContaining(P + "Problem loading variable \"count\", exception: "), 1);
}

TEST(VariablePersistor, DuplicateKeysStoreTheLaterValueAndBothReceiveIt)
{
    TempFolder folder;
    PersistentDataSerializer serializer(folder.Path());
    IntVariable first("shared", 1), second("shared", 2), other("other", 0);
    VariablePersistor persistor("dups", { &first, &other, &second }, &serializer);
    persistor.Save();
    // The shared key appears once, at the place of its first variable but with the value of its
    // last, so 2 replaces 1.
    EXPECT_EQ(ReadFile(folder.File("dups")), R"({"Items":[{"Key":"shared","Value":"2"},{"Key":"other","Value":"0"}]})");

    IntVariable a("shared", 0), b("shared", 0);
    VariablePersistor reader("dups", { &a, &b }, &serializer);
    reader.Load();
    EXPECT_EQ(a.CurrentValue(), 2);
    EXPECT_EQ(b.CurrentValue(), 2);
}

TEST(VariablePersistor, LaterDuplicateInTheDocumentWins)
{
    IntVariable count("count", 0);
    VariablePersistor persistor("x", { &count }, nullptr);
    EXPECT_TRUE(persistor.SetStringValue(R"({"Items":[{"Key":"count","Value":"1"},{"Key":"count","Value":"2"}]})"));
    EXPECT_EQ(count.CurrentValue(), 2);
}

TEST(VariablePersistor, TypeWithoutTextFormIsLeftOutWithOneErrorPerSave)
{
    LogCapture log;
    TempFolder folder;
    PersistentDataSerializer serializer(folder.Path());
    IntVariable count("count", 7);
    Vector2Variable position("position");
    // The variable without a text form comes first, which shows that its failure does not stop the
    // ones after it.
    VariablePersistor persistor("mixed", { &position, &count }, &serializer);
    const std::string line = P
        + "Problem getting data to be saved for key, exception: Please implement this on "
          "Variable subsclass to support it's persisting: Vector2Variable";
    persistor.Save();
    EXPECT_EQ(log.Count(line), 1);
    persistor.Save();
    EXPECT_EQ(log.Count(line), 2);
    EXPECT_EQ(ReadFile(folder.File("mixed")), R"({"Items":[{"Key":"count","Value":"7"}]})");
}

TEST(VariablePersistor, WithoutASerializerLogsTheError)
{
    LogCapture log;
    IntVariable count("count", 7);
    VariablePersistor persistor("none", { &count }, nullptr);
    persistor.Load();
    persistor.Save();
    EXPECT_EQ(log.Count(P + "Serializer is missing, please assing one"), 2);
}

class TornFile : public ::testing::TestWithParam<const char*> { };

TEST_P(TornFile, IsKeptAsBadDefaultsAreUsedAndTheNextSaveWritesAFreshFile)
{
    LogCapture log;
    Fixture f;
    const std::string torn = GetParam();
    WriteFile(f.Path(), torn);
    f.Persistor.Load();
    f.Count.Load();
    EXPECT_EQ(f.Count.CurrentValue(), 1);
    // The file no longer stands under its own name but under the .bad one with the same bytes, so
    // its content is kept and the path is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(f.Path()));
    EXPECT_EQ(ReadFile(f.Path() + ".bad"), torn);
    EXPECT_EQ(log.CountContaining("kept it as \"" + f.Path() + ".bad\""), 1);

    f.Count.SetCurrentValue(2);
    f.Persistor.Save();
    EXPECT_EQ(ReadFile(f.Path()),
        R"({"Items":[{"Key":"count","Value":"2"},{"Key":"accepted","Value":"False"},)"
        R"({"Key":"name","Value":"anon"}]})");
    EXPECT_EQ(ReadFile(f.Path() + ".bad"), torn);
}

// Text cut off in the middle, valid JSON without Items, Items of the wrong type and bytes that are
// not JSON at all are treated alike.
INSTANTIATE_TEST_SUITE_P(Texts, TornFile,
    ::testing::Values(R"({"Items":[{"Key":"count","Val)", "", "{}", R"({"Items":"none"})", "\x89PNG garbage"));

TEST(TornFileTwice, AnEarlierBadCopyIsNeverOverwritten)
{
    Fixture f;
    WriteFile(f.Path(), "first torn");
    f.Persistor.Load();
    WriteFile(f.Path(), "second torn");
    f.Persistor.Load();
    // The first copy keeps the plain .bad name. That name is then taken, so the second copy gets a
    // number.
    EXPECT_EQ(ReadFile(f.Path() + ".bad"), "first torn");
    EXPECT_EQ(ReadFile(f.Path() + ".bad.1"), "second torn");
}

namespace {

// Lowers the largest file this process may write, as a full disk would stop a write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_previous);
        // By default this signal ends the process when a write passes the limit. When it is
        // ignored the write fails with an error instead, so this has to come before the limit is
        // lowered.
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops. The hard limit keeps its value, because an ordinary process
        // that lowered it could not raise it again in the destructor.
        rlimit limit { bytes, _previous.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse, so the limit is back up before the signal gets its old handler.
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _previous {};
    void (*_previousHandler)(int) = nullptr;
};

} // namespace

TEST(PersistentDataSerializer, FailedWriteLeavesThePreviousFileWhole)
{
    LogCapture log;
    Fixture f;
    f.Persistor.Save();
    const std::string before = ReadFile(f.Path());
    f.Name.SetCurrentValue(std::string(4096, 'x'));
    {
        // Leaves room for the old document plus 16 bytes, while the new one holds a name of 4096
        // characters, so it cannot be written whole. The limit covers the entire process, and the
        // block lifts it before the checks run.
        FileSizeLimit limit(before.size() + 16);
        f.Persistor.Save();
    }
    EXPECT_EQ(ReadFile(f.Path()), before);
    EXPECT_TRUE(log.Has(LogLevel::Error, P + "Save was unsuccesfull!"));
    for (const auto& entry : std::filesystem::directory_iterator(f.Folder.Path()))
        EXPECT_EQ(entry.path().filename(), "settings") << "left behind: " << entry.path();
}

// Save-data watcher

namespace {

// Counts saves without storing anything. Persistors that share it add to the same count, so one
// round over two of them adds 2.
class CountingSerializer : public ValueSerializer {
public:
    int Saves = 0;
    bool Load(ISerializable&) override { return false; }
    bool Save(const ISerializable&) override
    {
        ++Saves;
        return true;
    }
};

} // namespace

TEST(SaveDataWatcher, SavesEveryThirtySecondsOfFrameTime)
{
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Rx::Subject<bool> focus;
    Platform::Rx::Subject<Platform::Rx::Unit> quit;
    CountingSerializer serializer;
    VariablePersistor a("a", {}, &serializer), b("b", {}, &serializer);
    SaveDataWatcher watcher({ &a, &b }, frames, focus.AsObservable(), quit.AsObservable());

    // The running total is 29.9, 30.1, 59.1 and then 60.6 seconds, so the marks at 30 and 60 are
    // each crossed once, with one save per persistor.
    frames.Advance(29.9);
    EXPECT_EQ(serializer.Saves, 0);
    frames.Advance(0.2);
    EXPECT_EQ(serializer.Saves, 2);
    frames.Advance(29.0);
    EXPECT_EQ(serializer.Saves, 2);
    frames.Advance(1.5);
    EXPECT_EQ(serializer.Saves, 4);
}

TEST(SaveDataWatcher, SavesOnFocusLossAndQuitOnly)
{
    Platform::Rx::ManualFrameScheduler frames;
    Platform::Rx::Subject<bool> focus;
    Platform::Rx::Subject<Platform::Rx::Unit> quit;
    CountingSerializer serializer;
    VariablePersistor a("a", {}, &serializer);
    SaveDataWatcher watcher({ &a }, frames, focus.AsObservable(), quit.AsObservable());
    focus.OnNext(true);
    EXPECT_EQ(serializer.Saves, 0);
    focus.OnNext(false);
    EXPECT_EQ(serializer.Saves, 1);
    quit.OnNext({});
    EXPECT_EQ(serializer.Saves, 2);
}

TEST(PreferencesSerializer, StoresTheDocumentUnderTheKeyAndRestoresItAfterARestart)
{
    TempFolder folder;
    {
        Platform::Storage::PreferencesStore store(folder.Path());
        PreferencesSerializer serializer(store);
        IntVariable count("count", 1);
        VariablePersistor persistor("progress", { &count }, &serializer);
        persistor.Load();
        count.SetCurrentValue(6);
        persistor.Save();
    }
    // The first store is destroyed before this one opens the same folder, so the document has to
    // come from disk, as after a restart.
    Platform::Storage::PreferencesStore store(folder.Path());
    EXPECT_EQ(store.GetString("progress"), R"({"Items":[{"Key":"count","Value":"6"}]})");
    PreferencesSerializer serializer(store);
    IntVariable count("count", 1);
    VariablePersistor persistor("progress", { &count }, &serializer);
    persistor.Load();
    count.Load();
    EXPECT_EQ(count.CurrentValue(), 6);
}

TEST(PreferencesSerializer, MissingOrUnparsableEntryReportsFailureAndKeepsDefaults)
{
    LogCapture log;
    TempFolder folder;
    Platform::Storage::PreferencesStore store(folder.Path());
    PreferencesSerializer serializer(store);
    IntVariable count("count", 1);
    VariablePersistor persistor("progress", { &count }, &serializer);
    EXPECT_FALSE(serializer.Load(persistor));
    store.SetString("progress", "{\"Items\":[");
    EXPECT_FALSE(serializer.Load(persistor));
    EXPECT_EQ(count.CurrentValue(), 1);
    // Both loads fail, but the message is logged once: for the entry that could not be parsed and
    // not for the missing one.
    EXPECT_EQ(log.CountContaining("Preferences entry \"progress\" could not be read"), 1);
}

namespace {
struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
// Has to stand in the same namespace as Point, because the JSON library finds the generated
// functions by argument type.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Point, X, Y)
} // namespace

TEST(JsonHelper, ArraysTravelAsTheItemsMemberOfAnObject)
{
    namespace JsonHelper = Brelk::Variables::Utils::JsonHelper;
    const std::vector<Point> points { { 1, 2 }, { 3, 4 } };
    const std::string text = JsonHelper::ArrayToJson(points);
    EXPECT_EQ(text, R"({"Items":[{"X":1,"Y":2},{"X":3,"Y":4}]})");
    auto back = JsonHelper::ArrayFromJson<Point>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, points);
    // A bare array is refused although its elements are right, because it must be wrapped in
    // Items. Cut-off text and a member of the wrong type are refused as well, with an empty
    // result.
    EXPECT_FALSE(JsonHelper::ArrayFromJson<Point>("[{\"X\":1,\"Y\":2}]"));
    EXPECT_FALSE(JsonHelper::ArrayFromJson<Point>(R"({"Items":[{"X":1,)"));
    EXPECT_EQ(*JsonHelper::ObjectFromJson<Point>(JsonHelper::ObjectToJson(Point { 5, 6 })), (Point { 5, 6 }));
    EXPECT_FALSE(JsonHelper::ObjectFromJson<Point>(R"({"X":"five","Y":6})"));
}

TEST(JsonHelper, TextThatIsNotUtf8IsStillWritten)
{
    namespace JsonHelper = Brelk::Variables::Utils::JsonHelper;
    // The byte E9 on its own is not valid UTF-8, and by default the JSON library throws when asked
    // to write such text. The entry must still come through; the test checks its key and not what
    // becomes of the byte.
    const std::string text = JsonHelper::DictionaryToJson({ { "name", std::string("caf\xE9") } });
    auto back = JsonHelper::DictionaryFromJson(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].first, "name");
}
