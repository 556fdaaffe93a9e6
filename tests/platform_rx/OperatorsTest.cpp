/*
 * Checks the stream operators by pushing values through subjects and comparing what comes out.
 * Operators with one source share a table of inputs and expected outcomes, as does CombineLatest
 * with two sources; Recorder counts values, errors and completions. The other tests cover what a
 * table can't show: publishing or disposing from inside a delivery, values replayed during
 * Subscribe, and whether the upstream subscription really ends.
 */
#include "platform/rx/Operators.h"

#include "Recorder.h"
#include "platform/rx/Subject.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Platform::Rx {
namespace {

using Testing::Recorder;

struct SingleSourceCase {
    std::string name;
    // Wraps the source in the operator under test, so that one test body serves the whole table.
    std::function<Observable<int>(Observable<int>)> apply;
    std::vector<int> input;
    // False where the operator has to complete by itself; a completion in the recorder then can't
    // stem from the source.
    bool completeSource;
    std::vector<int> expected;
    int completions;
    int errors;
};
void PrintTo(const SingleSourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class SingleSourceOperators : public ::testing::TestWithParam<SingleSourceCase> { };

TEST_P(SingleSourceOperators, DeliverWhatTheOperatorPromises)
{
    const auto& c = GetParam();
    Subject<int> source;
    Recorder<int> recorder;
    auto subscription = c.apply(source.AsObservable()).Subscribe(recorder.Observe());
    for (int v : c.input)
        source.OnNext(v);
    if (c.completeSource)
        source.OnCompleted();
    EXPECT_EQ(recorder.Values(), c.expected);
    EXPECT_EQ(recorder.Completions(), c.completions);
    EXPECT_EQ(recorder.Errors(), c.errors);
}

// SelectThrows expects 1 and then one error: the value 3 and the source's completion come after
// the stream has ended and are not passed on. Distinct compares with the previous value only, so
// the final 1 is delivered again.
INSTANTIATE_TEST_SUITE_P(Table, SingleSourceOperators,
    ::testing::Values(SingleSourceCase { "Select", [](auto s) { return Select(s, [](int v) { return v * 10; }); },
                          { 1, 2, 3 }, true, { 10, 20, 30 }, 1, 0 },
        SingleSourceCase { "SelectThrows",
            [](auto s) {
                return Select(s, [](int v) {
                    if (v == 2)
                        throw std::runtime_error("bad");
                    return v;
                });
            },
            { 1, 2, 3 }, true, { 1 }, 0, 1 },
        SingleSourceCase { "Where", [](auto s) { return Where(s, [](int v) { return v % 2 == 0; }); }, { 1, 2, 3, 4 },
            true, { 2, 4 }, 1, 0 },
        SingleSourceCase { "Skip", [](auto s) { return Skip(s, 2); }, { 1, 2, 3, 4 }, true, { 3, 4 }, 1, 0 },
        SingleSourceCase { "SkipMoreThanGiven", [](auto s) { return Skip(s, 5); }, { 1, 2 }, true, {}, 1, 0 },
        SingleSourceCase {
            "TakeCompletesEarly", [](auto s) { return Take(s, 2); }, { 1, 2, 3 }, false, { 1, 2 }, 1, 0 },
        SingleSourceCase { "TakeZero", [](auto s) { return Take(s, 0); }, { 1 }, false, {}, 1, 0 },
        SingleSourceCase { "First", [](auto s) { return First(s); }, { 7, 8 }, false, { 7 }, 1, 0 },
        SingleSourceCase { "FirstOfEmptyFails", [](auto s) { return First(s); }, {}, true, {}, 0, 1 },
        SingleSourceCase {
            "Distinct", [](auto s) { return DistinctUntilChanged(s); }, { 1, 1, 2, 2, 1 }, true, { 1, 2, 1 }, 1, 0 }),
    [](const auto& info) { return info.param.name; });

TEST(TakeOperators, ReplayedValueEndsTheUpstreamSubscription)
{
    // Holds 5 from the start and hands it to each new subscriber during Subscribe.
    ReplaySubject<int> source(5);
    // Both lambdas are wrapped in std::function because the loop's initializer list needs a single
    // element type.
    for (auto make : { std::function([](Observable<int> s) { return Take(s, 1); }),
             std::function([](Observable<int> s) { return First(s); }) }) {
        Recorder<int> recorder;
        auto subscription = make(source.AsObservable()).Subscribe(recorder.Observe());
        EXPECT_EQ(recorder.Values(), std::vector<int> { 5 });
        EXPECT_EQ(recorder.Completions(), 1);
        // The value arrives while Subscribe is still running, before the operator has the upstream
        // subscription in hand. It must still drop that subscription afterwards, or the source
        // would keep an observer that takes nothing more.
        EXPECT_FALSE(source.HasObservers());
    }
}

TEST(TakeOperators, ReentrantPublishFromTheLastValueIsNotPassed)
{
    Subject<int> source;
    std::vector<int> seen;
    auto subscription = Take(source.AsObservable(), 1).Subscribe([&](int v) {
        seen.push_back(v);
        // Publishes 2 while 1 is still being delivered. Take has to count the 1 as used up before
        // it passes it on; otherwise 2 would get through, publish 3, and so on without end.
        source.OnNext(v + 1);
    });
    source.OnNext(1);
    EXPECT_EQ(seen, std::vector<int> { 1 });
}

TEST(OperatorChains, DisposingInsideDeliveryStopsOnlyThatSubscriber)
{
    Subject<int> source;
    auto chain = Where(Select(source.AsObservable(), [](int v) { return v + 1; }), [](int) { return true; });
    std::vector<int> first, second;
    // Declared first so that the lambda can capture it by reference; it is assigned before the
    // first value is published.
    Subscription a;
    a = chain.Subscribe([&](int v) {
        first.push_back(v);
        a.Dispose();
    });
    auto b = chain.Subscribe([&](int v) { second.push_back(v); });
    // Select turns 1 into 2, which both subscribers get, and the first disposes itself. The next
    // value becomes 3 and reaches only the second.
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(first, std::vector<int> { 2 });
    EXPECT_EQ(second, (std::vector<int> { 2, 3 }));
}

TEST(OperatorChains, PublishInsideSubscriberDeliversBeforeReturning)
{
    Subject<int> source;
    std::vector<std::string> order;
    auto s = Select(source.AsObservable(), [](int v) { return v; }).Subscribe([&](int v) {
        order.push_back("in " + std::to_string(v));
        if (v == 1)
            source.OnNext(2);
        order.push_back("out " + std::to_string(v));
    });
    source.OnNext(1);
    // The value 2 is published while 1 is being handled, so its whole pair sits between "in 1" and
    // "out 1".
    EXPECT_EQ(order, (std::vector<std::string> { "in 1", "in 2", "out 2", "out 1" }));
}

TEST(OperatorChains, DisposeEndsTheUpstreamSubscription)
{
    Subject<int> source;
    // Two operators are chained, so the dispose below has to travel through both to reach the
    // source.
    auto subscription = DistinctUntilChanged(Skip(source.AsObservable(), 1)).Subscribe([](int) {});
    EXPECT_TRUE(source.HasObservers());
    subscription.Dispose();
    EXPECT_FALSE(source.HasObservers());
}

TEST(Merge, InterleavesAndCompletesWhenAllSourcesComplete)
{
    Subject<int> a, b;
    Recorder<int> recorder;
    auto s = Merge(a.AsObservable(), b.AsObservable()).Subscribe(recorder.Observe());
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    b.OnNext(3);
    // One finished source doesn't end the merged stream; the 3 sent by b after that is still
    // delivered.
    EXPECT_EQ(recorder.Completions(), 0);
    b.OnCompleted();
    EXPECT_EQ(recorder.Values(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(recorder.Completions(), 1);
}

TEST(Merge, AnErrorEndsEverySource)
{
    Subject<int> a, b, c;
    Recorder<int> recorder;
    auto s = Merge(a.AsObservable(), b.AsObservable(), c.AsObservable()).Subscribe(recorder.Observe());
    b.OnError(std::make_exception_ptr(std::runtime_error("x")));
    // Sent after the error from b, so it must not show up in the recorder.
    a.OnNext(1);
    EXPECT_EQ(recorder.Errors(), 1);
    EXPECT_TRUE(recorder.Values().empty());
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(c.HasObservers());
}

struct Push {
    char source; // 'a', 'b', 'c' or 'A', 'B' to complete that source
    // Has no effect on the pushes that complete a source; those give 0.
    int value;
};

struct CombineCase {
    std::string name;
    std::vector<Push> pushes;
    std::vector<int> expected;
    int completions;
};
void PrintTo(const CombineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CombineLatestTable : public ::testing::TestWithParam<CombineCase> { };

TEST_P(CombineLatestTable, TwoSources)
{
    Subject<int> a, b;
    Recorder<int> recorder;
    auto s = CombineLatest(a.AsObservable(), b.AsObservable(), [](int x, int y) {
        // Keeps both inputs readable in one number: 205 means 2 from a and 5 from b.
        return x * 100 + y;
    }).Subscribe(recorder.Observe());
    for (const auto& p : GetParam().pushes) {
        switch (p.source) {
        case 'a':
            a.OnNext(p.value);
            break;
        case 'b':
            b.OnNext(p.value);
            break;
        case 'A':
            a.OnCompleted();
            break;
        case 'B':
            b.OnCompleted();
            break;
        }
    }
    EXPECT_EQ(recorder.Values(), GetParam().expected);
    EXPECT_EQ(recorder.Completions(), GetParam().completions);
}

// In WaitsForBoth nothing comes out until b sends 5, which pairs with the latest a and gives 205;
// then a = 3 gives 305 and b = 6 gives 306. In the second case a has completed, but its last value
// stays in use for 103. In the third, b ends without a value, so no pair can ever form and the
// stream completes at once.
INSTANTIATE_TEST_SUITE_P(Table, CombineLatestTable,
    ::testing::Values(CombineCase { "WaitsForBoth", { { 'a', 1 }, { 'a', 2 }, { 'b', 5 }, { 'a', 3 }, { 'b', 6 } },
                          { 205, 305, 306 }, 0 },
        CombineCase { "CompletesWhenBothComplete", { { 'a', 1 }, { 'b', 2 }, { 'A', 0 }, { 'b', 3 }, { 'B', 0 } },
            { 102, 103 }, 1 },
        CombineCase { "CompletesWhenOneEndsEmpty", { { 'a', 1 }, { 'B', 0 }, { 'a', 2 } }, {}, 1 }),
    [](const auto& info) { return info.param.name; });

TEST(CombineLatest, ThreeSourcesIncludingReplayedValues)
{
    ReplaySubject<int> a(1);
    Subject<int> b, c;
    std::vector<int> seen;
    auto s = CombineLatest(a.AsObservable(), b.AsObservable(), c.AsObservable(), [](int x, int y, int z) {
        return x * 100 + y * 10 + z;
    }).Subscribe([&](int v) { seen.push_back(v); });
    // The first source already replayed 1 on subscribing. The 2 alone gives nothing, the 3 fills
    // the last gap and gives 123, and the 4 replaces the 1 to give 423.
    b.OnNext(2);
    c.OnNext(3);
    a.OnNext(4);
    EXPECT_EQ(seen, (std::vector<int> { 123, 423 }));
}

TEST(WithLatestFrom, UsesTheLatestOtherValueAndCompletesWithTheSource)
{
    Subject<int> source;
    ReplaySubject<std::string> other(std::string("x"));
    Recorder<std::string> recorder;
    auto s = WithLatestFrom(source.AsObservable(), other.AsObservable(), [](int v, const std::string& o) {
        return o + std::to_string(v);
    }).Subscribe(recorder.Observe());
    source.OnNext(1);
    other.OnNext("y");
    // The end of the other stream neither ends the result nor clears its last value, so "y" is
    // still used for 2.
    other.OnCompleted();
    source.OnNext(2);
    source.OnCompleted();
    EXPECT_EQ(recorder.Values(), (std::vector<std::string> { "x1", "y2" }));
    EXPECT_EQ(recorder.Completions(), 1);
}

TEST(WithLatestFrom, DropsSourceValuesBeforeOtherHasOne)
{
    Subject<int> source, other;
    std::vector<int> seen;
    auto s = WithLatestFrom(source.AsObservable(), other.AsObservable(), [](int v, int o) {
        return v + o;
    }).Subscribe([&](int v) { seen.push_back(v); });
    // Dropped, not queued: the 10 that follows emits nothing by itself, and only 2 comes out, as
    // 12.
    source.OnNext(1);
    other.OnNext(10);
    source.OnNext(2);
    EXPECT_EQ(seen, std::vector<int> { 12 });
}

} // namespace
} // namespace Platform::Rx
