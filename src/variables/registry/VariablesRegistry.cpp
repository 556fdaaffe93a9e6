/*
 * Builds variables, commands and persistors from a JSON document and answers lookups by name.
 * LoadDocument walks the sections and hands object entries to Builder, which checks them before
 * adding the result to the registry. A refused entry is logged and collected through AddError
 * while loading goes on, and CheckStartUp later turns the collected errors into one failure.
 * External assets must be registered before the document is loaded, because persistors resolve
 * their items at that time. LoadVariables and LoadPersistors then act on what was built.
 */
#include "variables/registry/VariablesRegistry.h"

#include "platform/core/Log.h"
#include "variables/registry/RegistryDefaults.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Brelk::Variables {

namespace Log = Platform::Core::Log;
using nlohmann::json;
using Platform::Core::Error;
using Platform::Core::Expected;
namespace Commands = ::Variables::Source::Commands;

namespace {

constexpr const char* Prefix = "Variables Registry - ";

// A missing field and one of the wrong type both read as empty, so callers treat the two alike.
std::string TextField(const json& entry, const char* field)
{
    auto found = entry.find(field);
    return (found != entry.end() && found->is_string()) ? found->get<std::string>() : std::string {};
}

// Only a literal true counts; 1 or "true" reads as false.
bool FlagField(const json& entry, const char* field)
{
    auto found = entry.find(field);
    return found != entry.end() && found->is_boolean() && found->get<bool>();
}

std::unique_ptr<Commands::CommandBase> MakeCommand(const std::string& type)
{
    if (type == "Command")
        return std::make_unique<Commands::Command<>>();
    if (type == "IntCommand")
        return std::make_unique<Commands::IntCommand>();
    if (type == "Vector2Command")
        return std::make_unique<Commands::Vector2Command>();
    if (type == "HomeCommand")
        return std::make_unique<Game::Src::Variables::HomeCommand>();
    return nullptr;
}

} // namespace

// Turns document entries into objects; every refused entry becomes a collected error.
struct VariablesRegistry::Builder {
    VariablesRegistry& Registry;

    // The variable enters the registry only at the end, so an early return drops it whole.
    void Variable(const std::string& section, const json& entry)
    {
        const std::string name = TextField(entry, "name");
        const std::string type = TextField(entry, "type");
        if (name.empty())
            return Registry.AddError(Error::Kind::Invalid, "a variable in \"" + section + "\" has no name");
        // Variables and commands share one set of names across sections; the first definition
        // stays and the later one is refused.
        if (Registry._variables.count(name) || Registry._commands.count(name))
            return Registry.AddError(Error::Kind::Invalid, "\"" + name + "\" is defined more than once");
        // Without a key of its own, a variable named "coins" is stored under "coins".
        std::string key = TextField(entry, "persistenceKey");
        if (key.empty())
            key = name;
        // A named null lets the reference below bind without a copy, and makes a missing default
        // act like an explicit null.
        const json noDefault;
        const json& defaultValue = entry.contains("default") ? entry["default"] : noDefault;
        auto made = MakeVariable(type, std::move(key), defaultValue);
        if (!made)
            return Registry.AddError(
                made.GetError().ErrorKind, "variable \"" + name + "\": " + made.GetError().Message);
        auto variable = std::move(*made);
        variable->SkipDefaultValueReset = FlagField(entry, "skipDefaultValueReset");
        variable->RemoteSettingsId = TextField(entry, "remoteSettingsId");
        variable->RemoteSettingsVariable = !variable->RemoteSettingsId.empty();
        variable->DeveloperDescription = TextField(entry, "description");
        if (variable->RemoteSettingsVariable && !variable->SupportsRemoteSettings())
            return Registry.AddError(Error::Kind::Invalid,
                "variable \"" + name + "\" is a " + std::string(variable->TypeName())
                    + ", which cannot follow remote settings");
        variable->ConnectRemoteSettings(Registry._context.RemoteSettings, Registry._context.UpdatedHandler);
        // Both containers must change together: LoadVariables and AllVariables look up each
        // ordered name with at, which throws if it is absent.
        Registry._variableOrder.push_back(name);
        Registry._variables.emplace(name, std::move(variable));
    }

    Expected<std::unique_ptr<Variables::Variable<>>> MakeVariable(
        const std::string& type, std::string key, const json& defaultValue)
    {
        // Registered enum types are looked up first, so an enum named "Int" would take the place
        // of the built-in type.
        auto factory = Registry._enumFactories.find(type);
        if (factory == Registry._enumFactories.end())
            return RegistryDefaults::MakeVariable(type, std::move(key), defaultValue);
        TINTARA_TRY_ASSIGN(auto number, RegistryDefaults::EnumDefault(defaultValue));
        return factory->second(std::move(key), number);
    }

    void Command(const std::string& section, const json& entry)
    {
        const std::string name = TextField(entry, "name");
        const std::string type = TextField(entry, "type");
        if (name.empty())
            return Registry.AddError(Error::Kind::Invalid, "a command in \"" + section + "\" has no name");
        if (Registry._variables.count(name) || Registry._commands.count(name))
            return Registry.AddError(Error::Kind::Invalid, "\"" + name + "\" is defined more than once");
        auto command = MakeCommand(type);
        if (!command)
            return Registry.AddError(
                Error::Kind::Invalid, "command \"" + name + "\" has unknown type \"" + type + "\"");
        Registry._commands.emplace(name, std::move(command));
    }

    void Persistor(const std::string& section, const json& entry)
    {
        const std::string filename = TextField(entry, "filename");
        if (filename.empty())
            return Registry.AddError(Error::Kind::Invalid, "a persistor in \"" + section + "\" has no filename");
        // The filename is the persistor's key, and it must be unique even between the file and
        // preferences serializers.
        for (const auto& existing : Registry._persistors)
            if (existing->GetKey() == filename)
                return Registry.AddError(
                    Error::Kind::Invalid, "persistor \"" + filename + "\" is defined more than once");
        const std::string kind = TextField(entry, "serializer");
        Persistance::ValueSerializer* serializer = kind == "file" ? Registry._context.FileSerializer
            : kind == "preferences"                               ? Registry._context.PreferencesSerializer
                                                                  : nullptr;
        // Tests the name, not the pointer: a known kind whose serializer is null in the context
        // still gives a persistor, which logs an error when saved or loaded.
        if (kind != "file" && kind != "preferences")
            return Registry.AddError(
                Error::Kind::Invalid, "persistor \"" + filename + "\" has unknown serializer \"" + kind + "\"");
        std::vector<PersistableAsset*> items;
        const auto listed = entry.find("items");
        // A missing list gives an empty array; the reference keeps the temporary alive for the
        // loop.
        const json& names = (listed != entry.end() && listed->is_array()) ? *listed : json::array();
        // Unknown items are reported but do not stop the persistor: ["coins", "gone"] with only
        // "coins" known gives one item and one error. A value that is not a string is looked up as
        // an empty name.
        for (const auto& item : names) {
            const std::string name = item.is_string() ? item.get<std::string>() : std::string {};
            if (auto* asset = Registry.FindPersistable(name))
                items.push_back(asset);
            else
                Registry.AddError(Error::Kind::NotFound,
                    "persistor \"" + filename + "\" lists \"" + name + "\", which is not in the registry");
        }
        Registry._persistors.push_back(
            std::make_unique<Persistance::VariablePersistor>(filename, std::move(items), serializer));
    }
};

VariablesRegistry::VariablesRegistry(Context context)
    : _context(context)
{
}
VariablesRegistry::~VariablesRegistry() = default;

// Keeps the address only, so the asset must outlive its use here. Registering a name again
// replaces the pointer for later lookups, but persistors already built keep the old one.
void VariablesRegistry::RegisterPersistable(std::string name, PersistableAsset& asset)
{
    _externalPersistables[std::move(name)] = &asset;
}

Expected<void> VariablesRegistry::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AddError(Error::Kind::NotFound, "cannot open the registry document \"" + path + "\"");
        return Platform::Core::Unexpected<Error> { _errors.back() };
    }
    // An empty file gives empty text, which LoadDocument then refuses as a parse error.
    std::ostringstream text;
    text << in.rdbuf();
    return LoadDocument(text.str());
}

// Fails only when the text is not a JSON object; refused entries still answer success and show up
// in CheckStartUp.
Expected<void> VariablesRegistry::LoadDocument(const std::string& text)
{
    // The false turns exceptions off, so bad text comes back as a discarded value.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        AddError(Error::Kind::Parse, "the registry document is not a JSON object");
        return Platform::Core::Unexpected<Error> { _errors.back() };
    }
    Builder builder { *this };
    // Calls `build` for each object in section[field]; anything else in the list is refused.
    auto each = [&](const std::string& name, const json& section, const char* field, auto build) {
        auto found = section.find(field);
        if (found == section.end() || !found->is_array())
            return;
        for (const auto& entry : *found) {
            if (entry.is_object())
                (builder.*build)(name, entry);
            else
                AddError(Error::Kind::Invalid, "an entry of \"" + name + "\"." + field + " is not an object");
        }
    };
    // The json type sorts object keys, so sections run in name order, not document order; this
    // decides which of two equal names wins and the order of the variables.
    for (const auto& [name, section] : document.items()) {
        if (!section.is_object()) {
            AddError(Error::Kind::Invalid, "registry section \"" + name + "\" is not an object");
            continue;
        }
        // Variables go before commands, so a name used for both in one section stays a variable.
        each(name, section, "variables", &Builder::Variable);
        each(name, section, "commands", &Builder::Command);
    }
    // Persistors may list variables of any section, so they come after every section's variables.
    for (const auto& [name, section] : document.items())
        if (section.is_object())
            each(name, section, "persistors", &Builder::Persistor);
    return {};
}

void VariablesRegistry::LoadVariables()
{
    for (const auto& name : _variableOrder)
        _variables.at(name)->Load();
}

// Restoring an item sets its SkipDefaultValueReset, so the order of this call and LoadVariables
// decides whether the flag is already set when the variables load.
void VariablesRegistry::LoadPersistors()
{
    for (auto& persistor : _persistors)
        persistor->Load();
}

// A miss is also recorded, so it later counts in CheckStartUp; FindVariable and FindCommand answer
// null without recording.
Expected<Persistance::VariablePersistor*> VariablesRegistry::GetPersistor(const std::string& filename)
{
    for (auto& persistor : _persistors)
        if (persistor->GetKey() == filename)
            return persistor.get();
    AddError(Error::Kind::NotFound, "persistor \"" + filename + "\" is missing from the registry document");
    return Platform::Core::Unexpected<Error> { _errors.back() };
}

std::vector<Persistance::VariablePersistor*> VariablesRegistry::Persistors() const
{
    std::vector<Persistance::VariablePersistor*> result;
    for (const auto& persistor : _persistors)
        result.push_back(persistor.get());
    return result;
}

std::vector<Variable<>*> VariablesRegistry::AllVariables() const
{
    std::vector<Variable<>*> result;
    for (const auto& name : _variableOrder)
        result.push_back(_variables.at(name).get());
    return result;
}

Variable<>* VariablesRegistry::FindVariable(const std::string& name) const
{
    auto found = _variables.find(name);
    return found == _variables.end() ? nullptr : found->second.get();
}

Commands::CommandBase* VariablesRegistry::FindCommand(const std::string& name) const
{
    auto found = _commands.find(name);
    return found == _commands.end() ? nullptr : found->second.get();
}

// Variables win over external assets of the same name; commands are not searched.
PersistableAsset* VariablesRegistry::FindPersistable(const std::string& name) const
{
    if (auto* variable = FindVariable(name))
        return variable;
    auto found = _externalPersistables.find(name);
    return found == _externalPersistables.end() ? nullptr : found->second;
}

// For use after a typed lookup has failed: it does not compare types itself, only words the
// reason, records it and returns a copy.
Error VariablesRegistry::LookupError(const std::string& name, std::string_view typeLabel)
{
    if (auto* variable = FindVariable(name))
        AddError(Error::Kind::Invalid,
            "\"" + name + "\" is a " + std::string(variable->TypeName()) + ", not " + std::string(typeLabel));
    else if (FindCommand(name))
        AddError(Error::Kind::Invalid, "\"" + name + "\" is a command of another type, not " + std::string(typeLabel));
    else
        AddError(Error::Kind::NotFound,
            "\"" + name + "\" (" + std::string(typeLabel) + ") is missing from the registry document");
    return _errors.back();
}

// Two collected errors give "2 registry problem(s):" followed by one indented line for each; the
// result is Invalid whatever kinds were collected.
Expected<void> VariablesRegistry::CheckStartUp() const
{
    if (_errors.empty())
        return {};
    std::string message = std::to_string(_errors.size()) + " registry problem(s):";
    for (const auto& error : _errors)
        message += "\n  " + error.Message;
    return Platform::Core::Fail(Error::Kind::Invalid, std::move(message));
}

void VariablesRegistry::AddError(Error::Kind kind, std::string message)
{
    // Logged first because the message is moved into the list next.
    Log::Error(std::string(Prefix) + message);
    _errors.push_back(Error { kind, std::move(message) });
}

} // namespace Brelk::Variables
