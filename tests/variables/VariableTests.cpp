/*
 * Pins down what variables and references promise to code that reads, sets, stores or subscribes
 * to them. A variable publishes its current value at subscription and then its changes; Load
 * brings it to its default or to the remote value. Remote variables also read again when the
 * updated handler fires, which the tests drive through a fake service. References sit on top and
 * deliver either a constant or the variable they point to.
 */
#include "TestSupport.h"
#include "variables/Reference.h"
#include "variables/TypedVariables.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Brelk::Variables;
using Platform::Core::LogLevel;
using Platform::Services::RemoteConfig::ConfigValue;
using Platform::Services::RemoteConfig::ValueSource;
using VariablesTests::FakeRemoteSettings;
using VariablesTests::LogCapture;

// The early subscriber sees 0 and then each step, while the late one starts at 3, the value
// current when it joins. Delivery is synchronous: the lists are compared right after the set, with
// no waiting.
TEST(Variable, LateSubscriberGetsOnlyTheLatestValueThenEveryChange)
{
    IntVariable variable("score", 0);
    std::vector<int> early;
    auto earlySubscription = variable.Subscribe([&](const int& v) { early.push_back(v); });
    variable.SetCurrentValue(1);
    variable.SetCurrentValue(2);
    variable.SetCurrentValue(3);

    std::vector<int> late;
    auto lateSubscription = variable.Subscribe([&](const int& v) { late.push_back(v); });
    EXPECT_EQ(late, std::vector<int> { 3 });
    variable.SetCurrentValue(4);
    EXPECT_EQ(late, (std::vector<int> { 3, 4 }));
    EXPECT_EQ(early, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

TEST(Variable, ChangesBeforeTheFirstSubscriptionAreNotReplayedOneByOne)
{
    StringVariable variable("name", "a");
    variable.SetCurrentValue("b");
    variable.SetCurrentValue("c");
    std::vector<std::string> seen;
    auto subscription = variable.Subscribe([&](const std::string& v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<std::string> { "c" });
}

TEST(Variable, SameValuePublishesNothingButForcedSetPublishesAgain)
{
    ColorVariable variable("colour", { 1, 0, 0, 1 });
    std::vector<Platform::Core::Color> seen;
    auto subscription = variable.Subscribe([&](const Platform::Core::Color& v) { seen.push_back(v); });
    // This one entry comes from the subscription itself, so the later counts start from 1.
    ASSERT_EQ(seen.size(), 1u);

    variable.SetCurrentValue({ 1, 0, 0, 1 });
    EXPECT_EQ(seen.size(), 1u);
    // Forcing skips the comparison with the current value, which is how listeners can be told
    // again about an unchanged value.
    variable.ForceSetValue({ 1, 0, 0, 1 });
    EXPECT_EQ(seen.size(), 2u);
    // Exact equality: the smallest difference is a change.
    variable.SetCurrentValue({ 1, 0, 0, 0.9999999f });
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Variable, SetValueCopiesTheOtherVariablesValue)
{
    FloatVariable source("a", 2.5f), target("b", 0.f);
    target.SetValue(source);
    EXPECT_EQ(target.CurrentValue(), 2.5f);
}

// Load overwrites whatever was set before it, here 42 with the default 7. Code that restores a
// stored value has to raise SkipDefaultValueReset before calling Load, or the restored value is
// lost.
TEST(Variable, LoadResetsToDefaultUnlessRestored)
{
    IntVariable fresh("fresh", 7);
    fresh.SetCurrentValue(42);
    fresh.Load();
    EXPECT_EQ(fresh.CurrentValue(), 7);

    IntVariable restored("restored", 7);
    restored.SetCurrentValue(42);
    restored.SkipDefaultValueReset = true;
    restored.Load();
    EXPECT_EQ(restored.CurrentValue(), 42);
}

// ValueOf accepts a null pointer and answers false, 0 or an empty string, so callers need no check
// of their own.
TEST(Variable, MissingVariableReadsAsTheTypesEmptyValue)
{
    const BoolVariable* noBool = nullptr;
    const IntVariable* noInt = nullptr;
    const StringVariable* noString = nullptr;
    EXPECT_FALSE(ValueOf<bool>(noBool));
    EXPECT_EQ(ValueOf<int>(noInt), 0);
    EXPECT_EQ(ValueOf<std::string>(noString), "");
    IntVariable present("n", 5);
    // A variable also converts implicitly to its value type.
    int converted = present;
    EXPECT_EQ(converted, 5);
}

// The message is compared in full and ends with the name of the concrete type, so a change to its
// wording has to be made here too.
TEST(Variable, TypesWithoutATextFormAnswerTheNotImplementedError)
{
    Vector2Variable vector("v");
    AnimationCurveVariable curve("c");
    auto text = vector.GetStringValue();
    ASSERT_FALSE(text);
    EXPECT_EQ(text.GetError().Message,
        "Please implement this on Variable subsclass to support it's persisting: Vector2Variable");
    EXPECT_FALSE(vector.SetStringValue("1,2"));
    EXPECT_EQ(curve.GetStringValue().GetError().Message,
        "Please implement this on Variable subsclass to support it's persisting: AnimationCurveVariable");
}

// Each refused text returns a false result and leaves the old value in place. The eleven-digit
// number is refused because it does not fit 32 bits; a remote integer that is too large is
// narrowed instead, as IntegerIsNarrowedTo32Bits shows.
TEST(Variable, MalformedStoredTextKeepsTheValue)
{
    BoolVariable flag("flag", true);
    IntVariable number("number", 3);
    FloatVariable real("real", 1.5f);
    EXPECT_FALSE(flag.SetStringValue("yes"));
    EXPECT_FALSE(number.SetStringValue("3.5"));
    EXPECT_FALSE(number.SetStringValue("99999999999"));
    EXPECT_FALSE(real.SetStringValue("1,5"));
    EXPECT_TRUE(flag.CurrentValue());
    EXPECT_EQ(number.CurrentValue(), 3);
    EXPECT_EQ(real.CurrentValue(), 1.5f);
}

TEST(Variable, SettingARemoteVariableFromCodeLogsAndStillApplies)
{
    // Has to exist before the set, since it records only lines logged during its lifetime.
    LogCapture log;
    IntVariable variable("limit", 1);
    variable.RemoteSettingsVariable = true;
    variable.SetCurrentValue(5);
    EXPECT_EQ(variable.CurrentValue(), 5);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Trying to set value for remote settings variable"));
}

// The gap before 28 makes the number differ from the position in the list, so storing the position
// would fail the test.
enum class Shape { Circle = 0, Square = 1, Star = 28 };

TEST(Variable, EnumVariableStoresTheNumber)
{
    EnumVariable<Shape> shape("shape", Shape::Circle);
    shape.SetCurrentValue(Shape::Star);
    EXPECT_EQ(*shape.GetStringValue(), "28");
    ASSERT_TRUE(shape.SetStringValue("1"));
    EXPECT_EQ(shape.CurrentValue(), Shape::Square);
    // Names of enumerators are not understood, only numbers.
    EXPECT_FALSE(shape.SetStringValue("square"));
}

// Remote sync

struct RemoteCase {
    const char* Name;
    bool Initialized;
    bool HasValue;
    // Ignored when HasValue is false, because the key is then never put into the fake.
    const char* Text;
    int Expected;
    std::size_t Publications; // including the one at subscription
};

void PrintTo(const RemoteCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RemoteIntSync : public ::testing::TestWithParam<RemoteCase> { };

// Every case starts at the default 3. Where the remote value is missing, empty, unreadable or not
// yet available, Load leaves 3 in place, which is no change and publishes nothing beyond the value
// sent at subscription. With "12" the subscriber sees 3 and then 12, so two publications.
TEST_P(RemoteIntSync, FollowsTheRemoteValueOnlyWhenThereIsOne)
{
    const auto& c = GetParam();
    FakeRemoteSettings remote;
    remote.Initialized = c.Initialized;
    if (c.HasValue)
        remote.Values["max_hints"] = ConfigValue { c.Text, ValueSource::RemoteValue };
    VariablesUpdatedHandler handler;
    IntVariable variable("hints", 3);
    variable.RemoteSettingsVariable = true;
    variable.RemoteSettingsId = "max_hints";
    variable.ConnectRemoteSettings(&remote, &handler);
    std::vector<int> seen;
    // Subscribing comes before Load so that a change made by Load is counted.
    auto subscription = variable.Subscribe([&](const int& v) { seen.push_back(v); });

    variable.Load();
    EXPECT_EQ(variable.CurrentValue(), c.Expected);
    EXPECT_EQ(seen.size(), c.Publications);
}

// The last argument names each case after its Name field. GoogleTest allows only letters, digits
// and underscores there, hence names without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteIntSync,
    ::testing::Values(RemoteCase { "Empty", true, true, "", 3, 1 }, RemoteCase { "Missing", true, false, "", 3, 1 },
        RemoteCase { "Twelve", true, true, "12", 12, 2 }, RemoteCase { "NotANumber", true, true, "12abc", 3, 1 },
        RemoteCase { "NotInitialised", false, true, "12", 3, 1 }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RemoteSync, UpdatedEventMakesRemoteVariablesReRead)
{
    FakeRemoteSettings remote;
    VariablesUpdatedHandler handler;
    BoolVariable ads("ads", false);
    ads.RemoteSettingsVariable = true;
    ads.RemoteSettingsId = "ads_enabled";
    ads.ConnectRemoteSettings(&remote, &handler);
    FloatVariable delay("delay", 1.f);
    delay.RemoteSettingsVariable = true;
    delay.RemoteSettingsId = "ad_delay";
    delay.ConnectRemoteSettings(&remote, &handler);
    StringVariable plain("plain", "x");
    plain.ConnectRemoteSettings(&remote, &handler);
    // The fake holds no values yet, so these loads find nothing remote.
    ads.Load();
    delay.Load();
    plain.Load();

    remote.Values["ads_enabled"] = ConfigValue { "TRUE", ValueSource::RemoteValue };
    remote.Values["ad_delay"] = ConfigValue { "2.5", ValueSource::RemoteValue };
    // The handler alone makes the connected variables read the new values; Load is not called a
    // second time.
    handler.VariablesUpdated();
    EXPECT_TRUE(ads.CurrentValue());
    EXPECT_EQ(delay.CurrentValue(), 2.5f);
    EXPECT_EQ(ads.GetValueSource(), ValueSource::RemoteValue);
}

// The fake does hold a remote value for the key, yet the source is reported as DefaultValue as
// long as the service is not initialised. The handler may be null when updates are not needed.
TEST(RemoteSync, ValueSourceIsDefaultBeforeTheServiceIsUp)
{
    FakeRemoteSettings remote;
    remote.Initialized = false;
    remote.Values["ads_enabled"] = ConfigValue { "true", ValueSource::RemoteValue };
    BoolVariable ads("ads", false);
    ads.RemoteSettingsId = "ads_enabled";
    ads.ConnectRemoteSettings(&remote, nullptr);
    EXPECT_EQ(ads.GetValueSource(), ValueSource::DefaultValue);
}

// Only the low 32 bits are kept: 4294967308 minus 4294967296 leaves 12.
TEST(RemoteSync, IntegerIsNarrowedTo32Bits)
{
    FakeRemoteSettings remote;
    remote.Values["big"] = ConfigValue { "4294967308", ValueSource::RemoteValue }; // 2^32 + 12
    IntVariable variable("big", 0);
    variable.RemoteSettingsVariable = true;
    variable.RemoteSettingsId = "big";
    variable.ConnectRemoteSettings(&remote, nullptr);
    variable.Load();
    EXPECT_EQ(variable.CurrentValue(), 12);
}

TEST(VariablesUpdatedHandler, RegistrationFromManyThreadsKeepsEveryCallback)
{
    VariablesUpdatedHandler handler;
    constexpr int Threads = 8, PerThread = 200;
    // Sized before the threads start, so each thread touches only its own inner list and needs no
    // lock; growing the outer list meanwhile would move them.
    std::vector<std::vector<Platform::Rx::Subscription>> kept(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                // Destroying the subscription removes the callback. Odd rounds let it go at the
                // end of the loop body, even rounds move it into the kept list, so 800 of the 1600
                // additions stay registered.
                auto subscription = handler.AddUpdated([] {});
                // Every other one is removed again at once, racing with the additions.
                if (i % 2 == 0)
                    kept[t].push_back(std::move(subscription));
            }
        });
    for (auto& worker : workers)
        worker.join();
    std::atomic<int> calls { 0 };
    auto counter = handler.AddUpdated([&] { ++calls; });
    handler.VariablesUpdated();
    EXPECT_EQ(calls.load(), 1);
    // Drops the 800 kept subscriptions. With the counter gone as well the handler must be empty,
    // so a removal lost in the race would show in the next check.
    kept.clear();
    counter.Dispose();
    EXPECT_FALSE(handler.HasCallbacks());
}

// References

TEST(Reference, ConstantIsDeliveredOnceAndCompletes)
{
    IntReference reference(9);
    std::vector<int> seen;
    bool completed = false;
    auto subscription = reference.Subscribe(
        Platform::Rx::Observer<int> { [&](const int& v) { seen.push_back(v); }, nullptr, [&] { completed = true; } });
    EXPECT_EQ(seen, std::vector<int> { 9 });
    EXPECT_TRUE(completed);
    EXPECT_EQ(static_cast<int>(reference), 9);
}

// UseVariable replaces the constant 9: reads and subscriptions now go to the variable, starting
// with its current 4.
TEST(Reference, SwitchedToAVariableFollowsIt)
{
    IntVariable variable("level", 4);
    IntReference reference(9);
    reference.UseVariable(&variable);
    EXPECT_EQ(reference.Value(), 4);
    std::vector<int> seen;
    auto subscription = reference.Subscribe([&](const int& v) { seen.push_back(v); });
    variable.SetCurrentValue(5);
    EXPECT_EQ(reference.Value(), 5);
    EXPECT_EQ(seen, (std::vector<int> { 4, 5 }));
}

TEST(Reference, ToAMissingVariableReadsEmptyAndCompletes)
{
    BoolReference reference;
    // No variable is set, so the reference has nothing to follow; it reads as false and completes
    // at once instead of leaving the subscriber waiting.
    reference.UseConstant = false;
    bool completed = false;
    auto subscription
        = reference.Subscribe(Platform::Rx::Observer<bool> { nullptr, nullptr, [&] { completed = true; } });
    EXPECT_FALSE(reference.Value());
    EXPECT_TRUE(completed);
}
