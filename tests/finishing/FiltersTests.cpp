// The filters document: lookups by id, the default, and documents that name bad shaders.
#include "TempFolder.h"
#include "finishing/ImageFiltersModel.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace Tintara::Testing {
namespace {

using Game::Src::ColoringBook::Filters::ImageFilter;
using Game::Src::ColoringBook::Filters::ImageFiltersModel;

// Runs on the real assets, so a filter added there with a repeated id, no material or no preview
// fails here.
TEST(ImageFilters, ShippedFiltersHaveStableIdsShadersAndPreviews)
{
    auto model = ImageFiltersModel::Load(TINTARA_TEST_ASSETS);
    ASSERT_TRUE(model) << model.GetError().Message;
    const auto& filters = (*model)->Filters();
    ASSERT_GE(filters.size(), 8u);
    EXPECT_EQ((*model)->DefaultFilter()->Id, "plain");
    std::set<std::string> ids;
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter->Id);
        // insert gives false in second when the id is already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(ids.insert(filter->Id).second) << "ids must be unique";
        EXPECT_TRUE(filter->RenderingMagerial);
        // Must stop the test when it fails, because the next check reads the preview's width.
        ASSERT_TRUE(filter->PreviewImage) << "every filter shows a sample thumbnail";
        EXPECT_LE(filter->PreviewImage->Width(), 128);
        EXPECT_FALSE(filter->NameLocalizableTerm.empty());
    }
}

TEST(ImageFilters, UnknownOrEmptyIdsGiveTheDefaultFilter)
{
    // Material and preview stay null, as the lookup goes by id alone.
    auto plain = std::make_shared<ImageFilter>(ImageFilter { "plain", "Plain", nullptr, nullptr });
    auto vintage = std::make_shared<ImageFilter>(ImageFilter { "vintage", "Vintage", nullptr, nullptr });
    ImageFiltersModel model({ plain, vintage }, plain);
    struct Case {
        std::string Id;
        // "Vintage" is the second filter's name and differs from its id in case, yet it gives the
        // default: ids match exactly and names do not count.
        std::shared_ptr<ImageFilter> Expected;
    } cases[] = { { "", plain }, { "no-longer-shipped", plain }, { "Vintage", plain }, { "vintage", vintage } };
    for (const auto& c : cases)
        EXPECT_EQ(model.GetFilterWithId(c.Id), c.Expected) << "\"" << c.Id << "\"";
}

TEST(ImageFilters, AFilterWithoutIdGetsAUniqueOne)
{
    auto first = std::make_shared<ImageFilter>();
    auto second = std::make_shared<ImageFilter>();
    // The constructor writes the new ids into the shared filter objects, so first and second show
    // them afterwards.
    ImageFiltersModel model({ first, second }, first);
    // The form of a random (version 4) UUID in lower case: the third group starts with 4, the
    // fourth with 8, 9, a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(first->Id, uuid)) << first->Id;
    EXPECT_NE(first->Id, second->Id);
    // The generated id must work in lookups like one from the document.
    EXPECT_EQ(model.GetFilterWithId(second->Id), second);
}

TEST(ImageFilters, FiltersWithUnusableShadersAreLeftOut)
{
    TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "filters");
    std::filesystem::create_directories(assets.Path() / "shaders" / "filters");
    std::filesystem::create_directories(assets.Path() / "shaders" / "coloring");
    const std::filesystem::path real = TINTARA_TEST_ASSETS;
    // Copies just the files the plain filter builds from; missing.frag stays absent on purpose.
    for (const char* file : { "coloring/combine.vert", "filters/filter_body.glsl", "filters/plain.frag" })
        std::filesystem::copy_file(real / "shaders" / file, assets.Path() / "shaders" / file);
    // Of the three entries, one names a shader that does not exist and one a path that climbs out
    // of the shader folder; both are dropped. The third has a good shader and a preview path that
    // climbs out, which costs it the preview but not its place. The default "gone" matches no
    // entry.
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(assets.Path() / "filters" / "filters.json", R"({
      "default": "gone", "shaderBody": "filter_body.glsl",
      "filters": [
        {"id": "missing", "name": "A", "shader": "missing.frag"},
        {"id": "escapes", "name": "B", "shader": "../../../etc/passwd"},
        {"id": "plain", "name": "C", "shader": "plain.frag", "preview": "../../secret.png"}
      ]})"));
    auto model = ImageFiltersModel::Load(assets.Path());
    ASSERT_TRUE(model) << model.GetError().Message;
    // Stops here on a wrong count, since the checks below index the first filter.
    ASSERT_EQ((*model)->Filters().size(), 1u);
    EXPECT_EQ((*model)->Filters()[0]->Id, "plain");
    EXPECT_FALSE((*model)->Filters()[0]->PreviewImage);
    EXPECT_EQ((*model)->DefaultFilter()->Id, "plain") << "an unknown default falls back to the first filter";

    // A document whose filters are a number, not a list, makes the whole load fail instead of
    // giving an empty model.
    ASSERT_TRUE(Platform::Storage::WriteFileAtomic(assets.Path() / "filters" / "filters.json", "{\"filters\": 3}"));
    EXPECT_FALSE(ImageFiltersModel::Load(assets.Path()));
}

} // namespace
} // namespace Tintara::Testing
