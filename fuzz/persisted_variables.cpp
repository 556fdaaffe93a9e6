// A persistor's file in the data folder, with one variable of every stored type.
#include "FuzzSupport.h"
#include "variables/TypedVariables.h"
#include "variables/persistance/PersistentDataSerializer.h"
#include "variables/persistance/VariablePersistor.h"

// Puts the input in place as a persistor's file, loads six variables from it and saves them back
// over whatever the load left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Brelk::Variables;
    Platform::Core::Log::SetStderrEnabled(false);
    const auto& folder = Tintara::Fuzz::FreshFolder();
    // The file name matches the persistor's name below, which is how Load finds the input.
    Tintara::Fuzz::WriteFile(folder / "settings", Tintara::Fuzz::AsText(data, size));
    Persistance::PersistentDataSerializer serializer(folder.string());
    IntVariable count { "count", 1 };
    BoolVariable accepted { "accepted", false };
    FloatVariable volume { "volume", 0.5f };
    StringVariable name { "name", "anon" };
    ColorVariable tint { "tint", {} };
    Vector2Variable offset { "offset", {} };
    // Takes pointers, so the variables and the serializer are declared first and outlive it.
    Persistance::VariablePersistor persistor(
        "settings", { &count, &accepted, &volume, &name, &tint, &offset }, &serializer);
    persistor.Load();
    persistor.Save();
    return 0;
}
