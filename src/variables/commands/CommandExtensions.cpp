/*
 * Forwards each click to the command, which is captured by reference and so must outlive the
 * returned subscription.
 */
#include "variables/commands/CommandExtensions.h"

namespace Variables::Source::Commands::CommandExtensions {

Platform::Rx::Subscription BindToCommand(Platform::Ui::IClickable& button, Command<>& command)
{
    return button.OnClick().Subscribe([&command](const Platform::Rx::Unit&) { command.Execute(); });
}

} // namespace Variables::Source::Commands::CommandExtensions
