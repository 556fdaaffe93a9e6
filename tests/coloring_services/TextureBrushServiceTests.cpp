/*
 * Tests how a chosen pattern becomes the texture of the pattern brush and when it leaves the
 * texture cache. A choice is loaded only while the pattern tool is selected; the loaded image then
 * sets the brush's texture and size, and the pattern its colours. Patterns come from memory, so a
 * load finishes within the call that starts it unless a test holds it back, and each removal from
 * the cache is recorded. A pattern that fails, is empty or has not arrived leaves the brush
 * without a texture, and strokes then paint nothing.
 */
#include "ColoringFixture.h"
#include "TempFolder.h"
#include "coloring/services/TextureBrushService.h"
#include "content/services/UserImagesService.h"
#include "platform/rx/Subject.h"
#include "services/analytics/AnalyticsTracker.h"

#include <gtest/gtest.h>
#include <map>

namespace Tintara::Testing {
namespace {

using Game::Src::ColoringBook::Services::TextureBrushService;
using Game::Src::Palettes::PaletteTexture;

// Keeps the parameters and drops the event name, so tests tell events apart by their number and
// values.
struct RecordingEngine final : Platform::Services::Analytics::IEngineAnalytics {
    std::vector<Platform::Services::Analytics::AnalyticsParameters> Events;
    void CustomEvent(const std::string&, const Platform::Services::Analytics::AnalyticsParameters& p) override
    {
        Events.push_back(p);
    }
};

// Reports itself as not initialised and ignores what it is sent, which leaves the recording engine
// as the place to look for events.
struct OfflineRemote final : Platform::Services::Analytics::IRemoteAnalytics {
    bool IsInitialized() const override { return false; }
    void LogEvent(const std::string&, const std::vector<Platform::Services::Analytics::AnalyticsParameter>&) override {
    }
    void DropPending() override { }
};

// Serves pattern images by path (a path it does not know fails to load) and records what leaves the cache.
class PatternLoadService : public FakeTexturesLoadService {
public:
    // A null entry still counts as found and is delivered as a null texture, whereas an absent
    // path ends in an error.
    std::map<std::string, TexturePtr> Files;
    // Consulted before Files. The test decides when such a load arrives by calling OnNext on its
    // subject.
    std::map<std::string, std::shared_ptr<Platform::Rx::ReplaySubject<TexturePtr>>> Pending;
    std::vector<std::string> Removed;
    // Counts requests, including those that fail or stay pending.
    int Loads = 0;

    TextureStream GetTexture(
        const std::string& path, const std::string&, Game::Src::Services::ProgressObserver) override
    {
        ++Loads;
        if (auto pending = Pending.find(path); pending != Pending.end()) {
            // The stream holds its own shared pointer, so the subject lives on even if the map
            // entry is removed.
            auto subject = pending->second;
            return TextureStream([subject](Platform::Rx::Observer<TexturePtr> o) { return subject->Subscribe(o); });
        }
        auto found = Files.find(path);
        if (found == Files.end())
            return Platform::Rx::Throw<TexturePtr>(std::runtime_error("no file " + path));
        return Platform::Rx::Return(found->second);
    }
    void RemoveBrushTextureFromCache(const std::string& path) override { Removed.push_back(path); }
};

class TextureBrushServiceTest : public ColoringTest {
protected:
    void SetUp() override
    {
        ColoringTest::SetUp();
        if (IsSkipped())
            return;
        users = std::make_unique<Game::Src::Services::UserImagesService>(folder.Path().string());
        event = std::make_unique<Game::Src::Analytics::AnalyticsEvent>("texture_selected", tracker, *users);
        patternBrush->Id = 6;
        patternBrush->TextureBrush = true;
        patternBrush->BrushMinDistance = 0.02f;
        // The two stamps differ in width so that the brush size, 18 / width, differs too: 2.25 for
        // a and 1.125 for b.
        for (const char* name : { "a", "b" })
            loads.Files[Pattern(name).FullTextureLocalPath()] = Stamp(std::string(name) == "a" ? 8 : 16);
        service = std::make_unique<TextureBrushService>(TextureBrushService::Dependencies { .ColoringBook = *book,
            .Model = *tool,
            .TextureBrush = patternBrush,
            .TexturesLoadService = loads,
            .TextureBrushTextureSelected = *event });
    }

    // The defaults reappear in the analytics event, which joins file name, tiling and scalable
    // flag: a.png_2_True.
    static PaletteTexture Pattern(const std::string& id, int tiling = 2, bool scalable = true)
    {
        PaletteTexture p;
        p.TextureId = id;
        p.Tiling = tiling;
        p.Scalable = scalable;
        p.Color = Green;
        p.AssetsFolder = "/patterns";
        return p;
    }
    static TexturePtr Stamp(int side)
    {
        auto t = Texture::Create(side, side, Platform::Gfx::TextureFormat::RGBA8);
        t->Fill({ 255, 255, 255, 255 });
        return t;
    }
    // Makes a new object for each call, so choosing the same id again still sets a different
    // pointer.
    void Choose(const std::string& id) { tool->Texture.SetCurrentValue(std::make_shared<PaletteTexture>(Pattern(id))); }
    std::string PathOf(const std::string& id) const { return Pattern(id).FullTextureLocalPath(); }
    void PaintInSegment(int index)
    {
        const auto c = FixturePicture::Segments()[static_cast<std::size_t>(index)].Center;
        // A horizontal stroke 0.1 long, centred on the segment.
        Stroke({ c.x - .05f, c.y }, { c.x + .05f, c.y }, 5);
    }

    TempFolder folder;
    RecordingEngine engine;
    OfflineRemote remote;
    Brelk::Variables::BoolVariable tracking { "tracking", true };
    Game::Src::Analytics::AnalyticsTracker tracker { engine, remote, tracking,
        Game::Src::Analytics::AnalyticsTracker::Build::Debug };
    std::unique_ptr<Game::Src::Services::UserImagesService> users;
    std::unique_ptr<Game::Src::Analytics::AnalyticsEvent> event;
    PatternLoadService loads;
    // Shared with the service but owned here as well, so a test can look at the brush after the
    // service is gone.
    Model::ColoringBrushPtr patternBrush = std::make_shared<Model::ColoringBrush>();
    // Declared last, so it is destroyed before the brush, the loads and the event it was given.
    std::unique_ptr<TextureBrushService> service;
};

TEST_F(TextureBrushServiceTest, APatternLoadsOnlyOnceThePatternToolIsSelected)
{
    // The pattern tool replaces the selected brush; this one has to come back afterwards.
    const auto roundPen = tool->SelectedBrush;
    SetTool(Model::ToolType::Fill, Red, Red);
    Choose("a");
    // With the fill tool active the choice is only remembered: nothing is loaded and the pattern's
    // green does not replace the red.
    EXPECT_EQ(loads.Loads, 0);
    EXPECT_EQ(mainColor.CurrentValue(), Red);

    toolType.SetCurrentValue(Model::ToolType::TextureBrush);
    EXPECT_EQ(tool->SelectedBrush, patternBrush);
    EXPECT_EQ(patternBrush->BrushTexture, loads.Files[PathOf("a")]);
    EXPECT_FLOAT_EQ(patternBrush->BrushSize, 18.f / 8.f);
    EXPECT_EQ(patternBrush->TextureBrushTiling, 2.f);
    EXPECT_TRUE(patternBrush->TextureBrushScalable);
    // The pattern brings its own colour, which replaces both the main and the secondary one.
    EXPECT_EQ(mainColor.CurrentValue(), Green);
    EXPECT_EQ(secondaryColor.CurrentValue(), Green);
    ASSERT_EQ(engine.Events.size(), 1u);
    EXPECT_EQ(std::get<std::string>(engine.Events[0].at("texture")), "a.png");
    EXPECT_EQ(std::get<std::string>(engine.Events[0].at("data")), "a.png_2_True");

    toolType.SetCurrentValue(Model::ToolType::Brush);
    EXPECT_EQ(tool->SelectedBrush, roundPen) << "the brush tool paints with its own brush again";
}

// A pattern leaves the cache only once nothing can paint with it again: not while it is the
// brush's, nor while an undo or redo entry replays it.
TEST_F(TextureBrushServiceTest, PatternsStayCachedWhileAnyEntryOrTheBrushUsesThem)
{
    toolType.SetCurrentValue(Model::ToolType::TextureBrush);
    Choose("a");
    Choose("b");
    EXPECT_EQ(loads.Removed, std::vector<std::string> { PathOf("a") }) << "A never painted: released at once";

    loads.Removed.clear();
    PaintInSegment(0); // with B
    book->Undo(); // the B stroke now waits in the redo stack
    // This takes B away from the brush, so the redo entry is now the one thing that keeps B
    // cached.
    Choose("a");
    EXPECT_TRUE(loads.Removed.empty()) << "B can still be redone";
    book->Redo();
    // Fills push the B stroke out of the Low tier's five undo steps: burnt, it is released.
    SetTool(Model::ToolType::Fill, Red, Red);
    // After the redo the B stroke is the oldest entry. Four fills bring the stack to five, and the
    // fifth fill pushes that stroke out.
    for (int i = 1; i <= 5; ++i)
        Tap(FixturePicture::Segments()[static_cast<std::size_t>(i)].Center);
    EXPECT_EQ(loads.Removed, std::vector<std::string> { PathOf("b") });
}

TEST_F(TextureBrushServiceTest, TheCurrentPatternSurvivesBurningAndLeavesWithTheScene)
{
    toolType.SetCurrentValue(Model::ToolType::TextureBrush);
    Choose("a");
    PaintInSegment(0);
    // With the stroke before it this makes seven strokes for five undo steps, so the two oldest
    // are burnt. The index runs through 1, 2, 3, 4, 5 and 1 again.
    for (int i = 0; i < 6; ++i)
        PaintInSegment(1 + i % 5);
    EXPECT_TRUE(loads.Removed.empty()) << "A is the brush's pattern";
    EXPECT_EQ(book->UndoStack().size(), 5u);

    // Plays the end of the scene. The pattern is released here although five undo entries still
    // paint with it.
    service.reset();
    EXPECT_EQ(loads.Removed, std::vector<std::string> { PathOf("a") });
    EXPECT_EQ(patternBrush->BrushTexture, nullptr) << "the long-lived brush lets go of this scene's pattern";
}

TEST_F(TextureBrushServiceTest, MissingEmptyAndLatePatternsPaintNothing)
{
    LogCapture log;
    toolType.SetCurrentValue(Model::ToolType::TextureBrush);
    // Gives the brush a real texture first, so the first case has something to clear.
    Choose("a");
    loads.Files[PathOf("empty")] = nullptr; // an image without pixels (18 / width would be infinite)
    loads.Pending[PathOf("late")] = std::make_shared<Platform::Rx::ReplaySubject<TexturePtr>>();
    // A null Line means that no log message is checked: a late pattern has neither failed nor
    // turned out empty.
    const struct {
        const char* Id;
        const char* Line;
    } cases[] = { { "missing", "did not load" }, { "empty", "has no width" }, { "late", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        Choose(c.Id);
        if (c.Line) {
            EXPECT_EQ(log.Count(c.Line), 1);
        }
        EXPECT_EQ(patternBrush->BrushTexture, nullptr) << "not the previous pattern either";
        // Compared with the count just before the stroke, so the cases do not depend on each
        // other.
        const auto before = book->UndoStack().size();
        PaintInSegment(2);
        EXPECT_EQ(book->UndoStack().size(), before) << "no stroke";
        // Zero alpha means unpainted. The cases can share segment 2 because none of them may leave
        // a mark on it.
        EXPECT_EQ(PaintPixelAt(FixturePicture::Segments()[2].Center).a, 0);
    }
    // Choosing another pattern abandons the pending load. If its result were still accepted, the
    // brush would get the texture of a pattern that is no longer chosen.
    Choose("missing");
    loads.Pending[PathOf("late")]->OnNext(Stamp(4));
    EXPECT_EQ(patternBrush->BrushTexture, nullptr) << "a load given up on does not arrive later";
}

} // namespace
} // namespace Tintara::Testing
