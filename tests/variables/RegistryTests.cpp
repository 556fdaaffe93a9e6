/*
 * Loads JSON documents into a VariablesRegistry and checks the typed entries, the persistors and
 * the errors that come out. The tests build a fresh Fixture each, which registers the Tool enum
 * before the document is loaded, so no registry state passes between them. Stored values take the
 * route a saved game would: text placed in a MemorySerializer is read by a persistor and handed to
 * the variable whose key matches. Refused entries and failed lookups both land in Errors(), so a
 * check on its size depends on the calls made before it.
 */
#include "TestSupport.h"
#include "variables/registry/VariablesRegistry.h"

#include <gtest/gtest.h>

using namespace Brelk::Variables;
using Platform::Core::Error;
using VariablesTests::FakeRemoteSettings;
using VariablesTests::LogCapture;

namespace {

// Keeps the text form of saved objects in a map under their keys, so a test can seed Entries
// before a load and needs no disk.
class MemorySerializer : public Persistance::ValueSerializer {
public:
    std::map<std::string, std::string> Entries;
    bool Load(ISerializable& target) override
    {
        auto found = Entries.find(target.GetKey());
        // An absent key gives false without touching the target. For a key that exists, the target
        // decides whether it accepts the text, so the load fails if it does not.
        return found != Entries.end() && target.SetStringValue(found->second);
    }
    bool Save(const ISerializable& value) override
    {
        // Saving twice under one key overwrites, so a later Load() sees the last text only.
        Entries[value.GetKey()] = *value.GetStringValue();
        return true;
    }
};

// The jump to 52 makes value and position differ: the default 52 in the document has to become
// Outlines by value, and a stored "1" has to become Brush.
enum class Tool { Fill = 0, Brush = 1, Outlines = 52 };

// Two sections feed one registry, and lookups name an entry without its section. Some entries
// leave something out on purpose of the checks below: LaunchCount has no persistenceKey, Pivot has
// no default, and the keys of Ease give no tangents.
const char* const Document = R"({
  "variables": {
    "variables": [
      {"name": "TermsAccepted", "type": "Bool", "default": false, "persistenceKey": "terms"},
      {"name": "LaunchCount", "type": "Int", "default": 3},
      {"name": "AdDelay", "type": "Float", "default": 1.5, "remoteSettingsId": "ad_delay"},
      {"name": "Greeting", "type": "String", "default": "hi"},
      {"name": "Tint", "type": "Color", "default": "#336699"},
      {"name": "Halo", "type": "Color", "default": [1, 0, 0, 0.5]},
      {"name": "Offset", "type": "Vector2", "default": [1, 2]},
      {"name": "Pivot", "type": "Vector3"},
      {"name": "Ease", "type": "AnimationCurve", "default": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}
    ],
    "commands": [
      {"name": "Undo", "type": "Command"},
      {"name": "Colored", "type": "IntCommand"},
      {"name": "PointerDown", "type": "Vector2Command"},
      {"name": "Home", "type": "HomeCommand"}
    ],
    "persistors": [
      {"filename": "settings", "serializer": "file", "items": ["TermsAccepted", "LaunchCount"]}
    ]
  },
  "coloring": {
    "variables": [{"name": "SelectedTool", "type": "ToolType", "default": 52}],
    "commands": [],
    "persistors": [{"filename": "tool", "serializer": "preferences", "items": ["SelectedTool"]}]
  }
})";

// Registry receives the addresses of the members above it, so it must stay last: members are built
// in declaration order and destroyed in reverse, which keeps those objects alive for as long as
// the registry is.
struct Fixture {
    FakeRemoteSettings Remote;
    VariablesUpdatedHandler Handler;
    MemorySerializer Files, Preferences;
    VariablesRegistry Registry { { &Remote, &Handler, &Files, &Preferences } };

    // A type name the registry does not know is refused as an entry error, so ToolType has to be
    // registered before a document with SelectedTool is loaded.
    Fixture() { Registry.RegisterEnumType<Tool>("ToolType"); }
};

} // namespace

TEST(VariablesRegistry, BuildsEveryEntryWithItsDesignerValues)
{
    Fixture f;
    ASSERT_TRUE(f.Registry.LoadDocument(Document));
    EXPECT_TRUE(f.Registry.CheckStartUp());

    auto terms = f.Registry.GetBool("TermsAccepted");
    ASSERT_TRUE(terms);
    // A persistenceKey takes precedence over the name; without one, as with LaunchCount on the
    // next line, the name itself is the key.
    EXPECT_EQ((*terms)->GetKey(), "terms");
    EXPECT_EQ((*f.Registry.GetInt("LaunchCount"))->GetKey(), "LaunchCount");
    // LoadVariables() has not run here, so this also shows that the current value starts out as
    // the designer default.
    EXPECT_EQ((*f.Registry.GetInt("LaunchCount"))->CurrentValue(), 3);
    auto delay = *f.Registry.GetFloat("AdDelay");
    EXPECT_TRUE(delay->RemoteSettingsVariable);
    EXPECT_EQ(delay->RemoteSettingsId, "ad_delay");
    EXPECT_EQ((*f.Registry.GetString("Greeting"))->DefaultValue, "hi");
    // Each hex pair is divided by 255: 0x33 is 51, giving 0.2, 0x66 gives 0.4 and 0x99 gives 0.6.
    // With no alpha digits, alpha is 1. The quotients are not exact in binary, hence the
    // approximate comparison.
    EXPECT_TRUE(
        Platform::Core::Color::Approximately((*f.Registry.GetColor("Tint"))->DefaultValue, { 0.2f, 0.4f, 0.6f, 1 }));
    EXPECT_EQ((*f.Registry.GetColor("Halo"))->DefaultValue, (Platform::Core::Color { 1, 0, 0, 0.5f }));
    EXPECT_EQ((*f.Registry.GetVector2("Offset"))->DefaultValue, (Platform::Core::Vector2 { 1, 2 }));
    // Pivot has no default in the document and falls back to a value-initialised vector, without
    // an error.
    EXPECT_EQ((*f.Registry.GetVector3("Pivot"))->DefaultValue, (Platform::Core::Vector3 {}));
    // Between (0, 0) and (1, 1), equal end tangents cancel out at the midpoint of a cubic curve,
    // so 0.5 is expected whatever common tangent is filled in for the two keys.
    EXPECT_NEAR((*f.Registry.GetAnimationCurve("Ease"))->DefaultValue.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_EQ((*f.Registry.Get<EnumVariable<Tool>>("SelectedTool"))->DefaultValue, Tool::Outlines);
    EXPECT_TRUE(f.Registry.GetCommand("Undo"));
    EXPECT_TRUE(f.Registry.GetIntCommand("Colored"));
    EXPECT_TRUE(f.Registry.GetVector2Command("PointerDown"));
    EXPECT_TRUE(f.Registry.GetHomeCommand("Home"));
    // Lookups report here too, so an empty list also confirms that none of the calls above failed.
    EXPECT_TRUE(f.Registry.Errors().empty());
}

TEST(VariablesRegistry, PersistorsUseTheirSerializerAndRestoreTheirItems)
{
    Fixture f;
    // The outer key is the persistor's filename, while the inner keys are those of the variables:
    // "terms" comes from persistenceKey, "LaunchCount" from the name.
    f.Files.Entries["settings"] = R"({"Items":[{"Key":"terms","Value":"True"},{"Key":"LaunchCount","Value":"8"}]})";
    f.Preferences.Entries["tool"] = R"({"Items":[{"Key":"SelectedTool","Value":"1"}]})";
    ASSERT_TRUE(f.Registry.LoadDocument(Document));
    f.Registry.LoadPersistors();
    // Loading the variables after the restore must not bring the designer values back: LaunchCount
    // has to read 8 below and not its default 3.
    f.Registry.LoadVariables();
    EXPECT_TRUE((*f.Registry.GetBool("TermsAccepted"))->CurrentValue());
    EXPECT_EQ((*f.Registry.GetInt("LaunchCount"))->CurrentValue(), 8);
    // Enums are stored as their number, so "1" restores Brush in place of the default Outlines.
    EXPECT_EQ((*f.Registry.Get<EnumVariable<Tool>>("SelectedTool"))->CurrentValue(), Tool::Brush);
    EXPECT_EQ(f.Registry.Persistors().size(), 2u);
    EXPECT_TRUE(f.Registry.GetPersistor("tool"));
}

TEST(VariablesRegistry, LookupsOfMissingOrMistypedNamesAreErrorsNamingThemAndAllAreCollected)
{
    Fixture f;
    ASSERT_TRUE(f.Registry.LoadDocument(Document));
    auto missing = f.Registry.GetInt("HintsLeft");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetError().ErrorKind, Error::Kind::NotFound);
    EXPECT_NE(missing.GetError().Message.find("\"HintsLeft\""), std::string::npos);

    // The name exists but belongs to a Float. The message has to give the actual type, which tells
    // this case apart from a missing name.
    auto mistyped = f.Registry.GetInt("AdDelay");
    ASSERT_FALSE(mistyped);
    EXPECT_NE(mistyped.GetError().Message.find("\"AdDelay\" is a FloatVariable"), std::string::npos);
    // Kinds are matched strictly: an IntCommand is not handed out as a plain command, nor a
    // command as a variable.
    EXPECT_FALSE(f.Registry.GetCommand("Colored"));
    EXPECT_FALSE(f.Registry.GetBool("Undo"));
    EXPECT_FALSE(f.Registry.GetPersistor("nowhere"));

    // One error for each of the five failed lookups above, in call order: index 0 is HintsLeft and
    // index 4 is nowhere. Another failing lookup added before this line changes the count.
    ASSERT_EQ(f.Registry.Errors().size(), 5u);
    EXPECT_NE(f.Registry.Errors()[0].Message.find("HintsLeft"), std::string::npos);
    EXPECT_NE(f.Registry.Errors()[4].Message.find("nowhere"), std::string::npos);
    // The start-up check gathers the collected errors into a single one, whose message must
    // mention every name and not just the first.
    auto startUp = f.Registry.CheckStartUp();
    ASSERT_FALSE(startUp);
    for (const char* name : { "HintsLeft", "AdDelay", "Colored", "Undo", "nowhere" })
        EXPECT_NE(startUp.GetError().Message.find(name), std::string::npos) << name;
}

// One broken document, together with the label of its test instance and a piece of text that its
// only error must contain. Each document also defines an Int called "Good", which has to survive.
struct BadEntryCase {
    const char* Name;
    const char* Document;
    const char* MessagePart;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a case by
// its name instead of its raw bytes.
void PrintTo(const BadEntryCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BadEntries : public ::testing::TestWithParam<BadEntryCase> { };

TEST_P(BadEntries, AreRefusedAndCollectedWithoutStoppingTheRest)
{
    Fixture f;
    // A bad entry does not make the load itself fail; the problem shows up in Errors() alone.
    ASSERT_TRUE(f.Registry.LoadDocument(GetParam().Document));
    // Checked before the lookup of "Good", since a failing lookup would add an error of its own.
    ASSERT_EQ(f.Registry.Errors().size(), 1u);
    EXPECT_NE(f.Registry.Errors()[0].Message.find(GetParam().MessagePart), std::string::npos)
        << f.Registry.Errors()[0].Message;
    EXPECT_TRUE(f.Registry.GetInt("Good"));
}

// Exactly one error is allowed per case, which also settles what stays silent. In SkipFlagNotABool
// the error is about X, whose Vector3 has two numbers, and not about the "yes" flag; in
// PersistorItemsNotAList it is the repeated filename, not the text given as items. 3000000000
// exceeds the 32-bit maximum of 2147483647, and 18446744073709551615 exceeds even signed 64 bits,
// yet both must report "32 bits". In DuplicateAcrossSections the first definition stays, so "Good"
// is still an Int.
INSTANTIATE_TEST_SUITE_P(Cases, BadEntries,
    ::testing::Values(BadEntryCase { "EntryNotAnObject", R"({"a":{"variables":["X",{"name":"Good","type":"Int"}]}})",
                          "is not an object" },
        BadEntryCase { "SkipFlagNotABool",
            R"({"a":{"variables":[{"name":"X","type":"Vector3","default":[1,2]},{"name":"Good","type":"Int","skipDefaultValueReset":"yes"}]}})",
            "variable \"X\"" },
        BadEntryCase { "CurveTangentNotANumber",
            R"({"a":{"variables":[{"name":"X","type":"AnimationCurve","default":{"keys":[{"time":0,"value":0,"inTangent":"flat"}]}},{"name":"Good","type":"Int"}]}})",
            "variable \"X\"" },
        BadEntryCase { "PersistorItemsNotAList",
            R"({"a":{"variables":[{"name":"Good","type":"Int"}],"persistors":[{"filename":"f","serializer":"file","items":"Good"},{"filename":"f","serializer":"file"}]}})",
            "persistor \"f\" is defined more than once" },
        BadEntryCase { "HugeUnsignedDefault",
            R"({"a":{"variables":[{"name":"X","type":"Int","default":18446744073709551615},{"name":"Good","type":"Int"}]}})",
            "32 bits" },
        BadEntryCase { "UnknownType",
            R"({"a":{"variables":[{"name":"X","type":"Quaternion"},{"name":"Good","type":"Int"}]}})",
            "unknown type \"Quaternion\"" },
        BadEntryCase { "BadDefault",
            R"({"a":{"variables":[{"name":"X","type":"Int","default":"ten"},{"name":"Good","type":"Int"}]}})",
            "variable \"X\"" },
        BadEntryCase { "TooBigDefault",
            R"({"a":{"variables":[{"name":"X","type":"Int","default":3000000000},{"name":"Good","type":"Int"}]}})",
            "32 bits" },
        BadEntryCase { "BadColour",
            R"({"a":{"variables":[{"name":"X","type":"Color","default":"#12"},{"name":"Good","type":"Int"}]}})",
            "variable \"X\"" },
        BadEntryCase { "DuplicateAcrossSections",
            R"({"a":{"variables":[{"name":"Good","type":"Int"}]},"b":{"commands":[{"name":"Good","type":"Command"}]}})",
            "\"Good\" is defined more than once" },
        BadEntryCase { "RemoteVector",
            R"({"a":{"variables":[{"name":"X","type":"Vector2","remoteSettingsId":"x"},{"name":"Good","type":"Int"}]}})",
            "cannot follow remote settings" },
        BadEntryCase { "PersistorUnknownItem",
            R"({"a":{"variables":[{"name":"Good","type":"Int"}],"persistors":[{"filename":"f","serializer":"file","items":["Good","Gone"]}]}})",
            "lists \"Gone\"" },
        BadEntryCase { "PersistorUnknownSerializer",
            R"({"a":{"variables":[{"name":"Good","type":"Int"}],"persistors":[{"filename":"f","serializer":"cloud","items":[]}]}})",
            "unknown serializer \"cloud\"" }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(VariablesRegistry, UnparsableDocumentFailsStartUpClearly)
{
    LogCapture log;
    Fixture f;
    // The text breaks off inside the inner list, so nothing can be parsed and the load itself
    // fails, unlike a document with one bad entry.
    auto loaded = f.Registry.LoadDocument(R"({"variables": {"variables": [)");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.GetError().ErrorKind, Error::Kind::Parse);
    EXPECT_EQ(log.CountContaining("registry document is not a JSON object"), 1);
    EXPECT_FALSE(f.Registry.LoadFile("/nonexistent/registry.json"));
}

TEST(VariablesRegistry, PersistorListsAnObjectRegisteredByCode)
{
    Fixture f;
    IntVariable external("external_key", 0);
    // Has to come before LoadDocument(), which resolves persistor items by name. "External" is the
    // name the document uses; "external_key" is the key the stored text uses.
    f.Registry.RegisterPersistable("External", external);
    f.Files.Entries["ext"] = R"({"Items":[{"Key":"external_key","Value":"5"}]})";
    ASSERT_TRUE(f.Registry.LoadDocument(
        R"({"content":{"persistors":[{"filename":"ext","serializer":"file","items":["External"]}]}})"));
    EXPECT_TRUE(f.Registry.Errors().empty());
    f.Registry.LoadPersistors();
    EXPECT_EQ(external.CurrentValue(), 5);
}

TEST(VariablesRegistry, RemoteVariablesFollowTheUpdatedEventAfterLoading)
{
    Fixture f;
    ASSERT_TRUE(f.Registry.LoadDocument(Document));
    // Loading happens while no remote value is set, so the 4 expected below can arrive only
    // through the updated event and replaces the default 1.5.
    f.Registry.LoadVariables();
    f.Remote.Values["ad_delay"] = { "4", Platform::Services::RemoteConfig::ValueSource::RemoteValue };
    f.Handler.VariablesUpdated();
    EXPECT_EQ((*f.Registry.GetFloat("AdDelay"))->CurrentValue(), 4.f);
}

TEST(VariablesRegistry, ShippedDocumentLoadsWithoutErrors)
{
    Fixture f;
    // Objects the app's composition root registers before it loads the document.
    IntVariable gamesInProgress("games_in_progress", 0);
    f.Registry.RegisterPersistable("GamesInProgressAnalytics", gamesInProgress);
    ASSERT_TRUE(f.Registry.LoadFile(std::string(TINTARA_TEST_ASSETS) + "/variables/registry.json"));
    // Loading can succeed although entries were refused, so the empty error list is what shows
    // that the whole document was accepted.
    EXPECT_TRUE(f.Registry.Errors().empty());
}
