// The variables registry document that declares every variable, command and persistor.
#include "FuzzSupport.h"
#include "variables/registry/VariablesRegistry.h"

#include <map>

namespace {

// Loads the input as a registry document and, if it is accepted, the persistors and variables it
// declares. The serializers report nothing stored and accept every save, so values are never kept
// between inputs. They are declared before the registry that points to them and so outlive it.
class MemorySerializer : public Brelk::Variables::Persistance::ValueSerializer {
public:
    bool Load(Brelk::Variables::ISerializable&) override { return false; }
    bool Save(const Brelk::Variables::ISerializable&) override { return true; }
};

enum class Tool { Fill = 0, Brush = 1 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Brelk::Variables;
    Platform::Core::Log::SetStderrEnabled(false);
    MemorySerializer files;
    MemorySerializer preferences;
    VariablesRegistry registry(VariablesRegistry::Context { .RemoteSettings = nullptr,
        .UpdatedHandler = nullptr,
        .FileSerializer = &files,
        .PreferencesSerializer = &preferences });
    // Registered before the document loads, so its variables can refer to this type.
    registry.RegisterEnumType<Tool>("ToolType");
    if (registry.LoadDocument(std::string(Tintara::Fuzz::AsText(data, size)))) {
        registry.LoadPersistors();
        registry.LoadVariables();
    }
    return 0;
}
