/*
 * Pins down how MessageBroker delivers. A message goes to the receivers subscribed at that moment,
 * matched by exact type, and Publish runs them before it returns. Because delivery is nested in
 * the call, receivers may publish or dispose others while it runs, and the tests check the order
 * that results. The last test covers streams and subscriptions that live longer than the broker.
 */
#include "platform/rx/MessageBroker.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Rx {
namespace {

struct Base {
    int Id = 0;
};
// Adds nothing to Base, so the two differ only in the type the broker matches on.
struct Derived : Base { };
struct Other {
    std::string Text;
};

TEST(MessageBroker, MessageWithoutReceiversIsDroppedForLaterReceivers)
{
    MessageBroker broker;
    broker.Publish(Base { 1 });
    std::vector<int> seen;
    auto s = broker.Receive<Base>().Subscribe([&](const Base& b) { seen.push_back(b.Id); });
    broker.Publish(Base { 2 });
    EXPECT_EQ(seen, std::vector<int> { 2 });
}

TEST(MessageBroker, MatchesTheExactTypeOnly)
{
    MessageBroker broker;
    int bases = 0, deriveds = 0;
    auto a = broker.Receive<Base>().Subscribe([&](const Base&) { ++bases; });
    auto b = broker.Receive<Derived>().Subscribe([&](const Derived&) { ++deriveds; });
    broker.Publish(Derived {});
    EXPECT_EQ(bases, 0);
    EXPECT_EQ(deriveds, 1);
}

TEST(MessageBroker, PublishInsideAReceiverDeliversBeforeTheOuterPublishReturns)
{
    MessageBroker broker;
    std::vector<std::string> order;
    auto a = broker.Receive<Base>().Subscribe([&](const Base&) {
        order.push_back("base in");
        broker.Publish(Other { "x" });
        order.push_back("base out");
    });
    auto b = broker.Receive<Other>().Subscribe([&](const Other& o) { order.push_back("other " + o.Text); });
    broker.Publish(Base {});
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string> { "base in", "other x", "base out", "returned" }));
}

TEST(MessageBroker, ReceiverDisposingAnotherDuringDeliveryStopsIt)
{
    MessageBroker broker;
    int second = 0;
    // Declared ahead of the first receiver, which captures it by reference and is subscribed
    // before b gets its value. The test relies on receivers being served in the order they
    // subscribed.
    Subscription b;
    auto a = broker.Receive<Base>().Subscribe([&](const Base&) { b.Dispose(); });
    b = broker.Receive<Base>().Subscribe([&](const Base&) { ++second; });
    broker.Publish(Base {});
    EXPECT_EQ(second, 0);
}

TEST(MessageBroker, SubscriptionsOutliveTheBrokerSafely)
{
    auto broker = std::make_unique<MessageBroker>();
    auto stream = broker->Receive<Base>();
    auto early = stream.Subscribe([](const Base&) {});
    broker.reset();
    bool completed = false;
    // Subscribing once the broker is gone must complete at once instead of waiting for messages
    // that can't come.
    auto late = stream.Subscribe([](const Base&) {}, nullptr, [&] { completed = true; });
    EXPECT_TRUE(completed);
    early.Dispose();
}

} // namespace
} // namespace Platform::Rx
