#pragma once

#include "platform/ui/IClickable.h"
#include "variables/commands/Command.h"

namespace Variables::Source::Commands::CommandExtensions {

// Executes the command once per click until the returned subscription ends.
Platform::Rx::Subscription BindToCommand(Platform::Ui::IClickable& button, Command<>& command);

} // namespace Variables::Source::Commands::CommandExtensions
