// Scripts given to the app with --script.
#include "FuzzSupport.h"
#include "main/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::Core::Log::SetStderrEnabled(false);
    (void)Tintara::App::Script::ParseScript(Tintara::Fuzz::AsText(data, size));
    return 0;
}
