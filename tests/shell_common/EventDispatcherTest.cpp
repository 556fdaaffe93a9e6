/*
 * Checks the delivery rules of the dispatcher, which publishes and receives typed events through a
 * MessageBroker. Delivery happens inside Publish, to those subscribed to that type at that moment;
 * nothing is stored for later.
 */
#include "shell/common/EventDispatcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Game::Src::Common {
namespace {

struct PreviewChanged : AbstractEvent {
    std::string UserImageId;
};
struct BackPressedWithNoWindow : AbstractEvent { };

TEST(EventDispatcher, EventWithoutReceiverIsDroppedAndLaterReceiversMissIt)
{
    Platform::Rx::MessageBroker broker;
    EventDispatcher dispatcher(broker);
    PreviewChanged early;
    early.UserImageId = "early";
    // Nobody listens yet, so this event is lost; the receiver added below sees just the second
    // one.
    dispatcher.Publish(early);
    std::vector<std::string> seen;
    auto s = dispatcher.Receive<PreviewChanged>().Subscribe(
        [&](const PreviewChanged& e) { seen.push_back(e.UserImageId); });
    PreviewChanged late;
    late.UserImageId = "late";
    dispatcher.Publish(late);
    EXPECT_EQ(seen, std::vector<std::string> { "late" });
}

TEST(EventDispatcher, ReceiversRunBeforePublishReturnsAndOnlyForTheirType)
{
    Platform::Rx::MessageBroker broker;
    EventDispatcher dispatcher(broker);
    std::vector<std::string> order;
    auto a = dispatcher.Receive<BackPressedWithNoWindow>().Subscribe([&](const BackPressedWithNoWindow&) {
        order.push_back("back");
        // Publishing from inside a receiver is allowed and nests: the inner event is delivered
        // before the outer Publish returns, hence "preview" before "returned".
        dispatcher.Publish(PreviewChanged {});
    });
    auto b = dispatcher.Receive<PreviewChanged>().Subscribe([&](const PreviewChanged&) { order.push_back("preview"); });
    dispatcher.Publish(BackPressedWithNoWindow {});
    order.push_back("returned");
    EXPECT_EQ(order, (std::vector<std::string> { "back", "preview", "returned" }));
}

} // namespace
} // namespace Game::Src::Common
