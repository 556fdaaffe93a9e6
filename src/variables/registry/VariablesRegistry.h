#pragma once

#include "platform/core/Expected.h"
#include "variables/IRemoteSettings.h"
#include "variables/TypedVariables.h"
#include "variables/VariablesUpdatedHandler.h"
#include "variables/commands/Command.h"
#include "variables/commands/HomeCommand.h"
#include "variables/persistance/ValueSerializer.h"
#include "variables/persistance/VariablePersistor.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brelk::Variables {

// Builds every variable, command and persistor that the registry document names, and answers
// typed look-ups by name. A name that is missing, or of another type, is an error value that is
// also collected in Errors(), so start-up can list every problem at once.
class VariablesRegistry {
public:
    struct Context {
        const IRemoteSettings* RemoteSettings = nullptr;
        VariablesUpdatedHandler* UpdatedHandler = nullptr;
        Persistance::ValueSerializer* FileSerializer = nullptr;
        Persistance::ValueSerializer* PreferencesSerializer = nullptr;
    };

    explicit VariablesRegistry(Context context);
    ~VariablesRegistry();
    VariablesRegistry(const VariablesRegistry&) = delete;
    VariablesRegistry& operator=(const VariablesRegistry&) = delete;

    // Entries of type `typeName` become EnumVariable<E> with an integer default. Call before loading.
    template <class E> void RegisterEnumType(std::string typeName)
    {
        _enumFactories[std::move(typeName)] = [](std::string key, int defaultValue) -> std::unique_ptr<Variable<>> {
            return std::make_unique<EnumVariable<E>>(std::move(key), static_cast<E>(defaultValue));
        };
    }
    // An object outside the registry that persistors may list by `name`. Call before loading.
    void RegisterPersistable(std::string name, PersistableAsset& asset);

    // Reads and builds the document; a document that does not parse fails as a whole.
    Platform::Core::Expected<void> LoadFile(const std::string& path);
    Platform::Core::Expected<void> LoadDocument(const std::string& text);

    // Runs the load step of every variable, in document order.
    void LoadVariables();
    void LoadPersistors();

    template <class V>
    requires std::derived_from<V, Variable<>> || std::derived_from<V, ::Variables::Source::Commands::CommandBase>
        Platform::Core::Expected<V*> Get(const std::string& name, std::string_view typeLabel = "the requested type")
    {
        void* found = nullptr;
        if constexpr (std::derived_from<V, Variable<>>)
            found = Cast<V>(FindVariable(name));
        else
            found = Cast<V>(FindCommand(name));
        if (found)
            return static_cast<V*>(found);
        return Platform::Core::Unexpected<Platform::Core::Error> { LookupError(name, typeLabel) };
    }

    Platform::Core::Expected<BoolVariable*> GetBool(const std::string& name) { return Get<BoolVariable>(name, "Bool"); }
    Platform::Core::Expected<IntVariable*> GetInt(const std::string& name) { return Get<IntVariable>(name, "Int"); }
    Platform::Core::Expected<FloatVariable*> GetFloat(const std::string& name)
    {
        return Get<FloatVariable>(name, "Float");
    }
    Platform::Core::Expected<StringVariable*> GetString(const std::string& name)
    {
        return Get<StringVariable>(name, "String");
    }
    Platform::Core::Expected<ColorVariable*> GetColor(const std::string& name)
    {
        return Get<ColorVariable>(name, "Color");
    }
    Platform::Core::Expected<Vector2Variable*> GetVector2(const std::string& name)
    {
        return Get<Vector2Variable>(name, "Vector2");
    }
    Platform::Core::Expected<Vector3Variable*> GetVector3(const std::string& name)
    {
        return Get<Vector3Variable>(name, "Vector3");
    }
    Platform::Core::Expected<AnimationCurveVariable*> GetAnimationCurve(const std::string& name)
    {
        return Get<AnimationCurveVariable>(name, "AnimationCurve");
    }
    Platform::Core::Expected<::Variables::Source::Commands::Command<>*> GetCommand(const std::string& name)
    {
        return Get<::Variables::Source::Commands::Command<>>(name, "Command");
    }
    Platform::Core::Expected<::Variables::Source::Commands::IntCommand*> GetIntCommand(const std::string& name)
    {
        return Get<::Variables::Source::Commands::IntCommand>(name, "IntCommand");
    }
    Platform::Core::Expected<::Variables::Source::Commands::Vector2Command*> GetVector2Command(const std::string& name)
    {
        return Get<::Variables::Source::Commands::Vector2Command>(name, "Vector2Command");
    }
    Platform::Core::Expected<Game::Src::Variables::HomeCommand*> GetHomeCommand(const std::string& name)
    {
        return Get<Game::Src::Variables::HomeCommand>(name, "HomeCommand");
    }
    Platform::Core::Expected<Persistance::VariablePersistor*> GetPersistor(const std::string& filename);

    std::vector<Persistance::VariablePersistor*> Persistors() const;
    // Every variable, in document order.
    std::vector<Variable<>*> AllVariables() const;
    // Every problem met so far: document entries that were refused and failed look-ups.
    const std::vector<Platform::Core::Error>& Errors() const { return _errors; }
    // One error listing every problem, for start-up to report and stop on; success when there is none.
    Platform::Core::Expected<void> CheckStartUp() const;

private:
    struct Builder;
    friend struct Builder;
    template <class V, class B> static void* Cast(B* object) { return object ? dynamic_cast<V*>(object) : nullptr; }
    Variable<>* FindVariable(const std::string& name) const;
    ::Variables::Source::Commands::CommandBase* FindCommand(const std::string& name) const;
    PersistableAsset* FindPersistable(const std::string& name) const;
    Platform::Core::Error LookupError(const std::string& name, std::string_view typeLabel);
    void AddError(Platform::Core::Error::Kind kind, std::string message);

    Context _context;
    std::map<std::string, std::function<std::unique_ptr<Variable<>>(std::string, int)>> _enumFactories;
    std::map<std::string, PersistableAsset*> _externalPersistables;
    std::vector<std::string> _variableOrder;
    std::map<std::string, std::unique_ptr<Variable<>>> _variables;
    std::map<std::string, std::unique_ptr<::Variables::Source::Commands::CommandBase>> _commands;
    std::vector<std::unique_ptr<Persistance::VariablePersistor>> _persistors;
    std::vector<Platform::Core::Error> _errors;
};

} // namespace Brelk::Variables
