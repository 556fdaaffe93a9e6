/*
 * Checks the picture catalogue from its JSON documents through to lookups, and the file names
 * derived from pictures and user images. Fixture text is parsed into plain API documents, from
 * which sections with their categories and pictures are built; ContentData then holds these,
 * answers queries by id and notifies subscribers. The parsing tests read the documents directly,
 * while the section and lookup tests share one helper that builds the sections. Expected ids and
 * counts therefore depend on the fixture files, and a change there must be matched here. The
 * colour and naming tests use literal values and need no files.
 */
#include "TestSupport.h"
#include "content/model/ContentData.h"
#include "content/model/UserImage.h"
#include "content/model/api/CatalogueDocuments.h"
#include "variables/utils/ValueText.h"

#include <gtest/gtest.h>

using namespace Game::Src::Model;
using Platform::Core::Color;

namespace {

std::string Fixture(const std::string& name)
{
    return TestSupport::ReadFile(std::string(TINTARA_TEST_DATA) + "/content/" + name);
}

// Builds one Section per entry, in document order. Every section is given the whole picture list,
// and its categories take the pictures that name them, so one picture can be copied into several
// categories.
std::vector<Section> FixtureSections()
{
    auto categories = APIModel::ParseCategoriesDocument(Fixture("categories.json"));
    auto pictures = APIModel::ParsePicturesDocument(Fixture("pictures.json"));
    EXPECT_TRUE(categories && pictures);
    std::vector<Section> sections;
    for (const auto& section : categories->sections)
        sections.emplace_back(section, *pictures);
    return sections;
}

// Reduces a category to its picture ids in stored order, so comparisons check order as well as
// membership.
std::vector<std::int32_t> Ids(const Category& category)
{
    std::vector<std::int32_t> ids;
    for (const auto& picture : category.Pictures)
        ids.push_back(picture.Id);
    return ids;
}

} // namespace

TEST(CatalogueDocuments, FixturePairReadsEveryKeyAndIgnoresUnknownOnes)
{
    auto pictures = APIModel::ParsePicturesDocument(Fixture("pictures.json"));
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->pictures.size(), 4u);
    const auto& first = pictures->pictures[0];
    EXPECT_EQ(first.id, 17);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the other vector and colour comparisons need them too.
    EXPECT_EQ(first.categories, (std::vector<std::string> { "birds", "flowers" }));
    EXPECT_EQ(first.url_outlines_small, "https://content.example/Previews/image_17_outlines_small.jpg");
    EXPECT_EQ(pictures->pictures[1].url_outlines_small, ""); // missing key reads empty
    EXPECT_EQ(pictures->pictures[3].unlock_time, 48);

    auto categories = APIModel::ParseCategoriesDocument(Fixture("categories.json"));
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->trending_id, "unused");
    ASSERT_EQ(categories->sections.size(), 4u);
    // A section without categories is kept, not dropped, so indexes still match the document.
    EXPECT_TRUE(categories->sections[3].categories.empty());
    EXPECT_EQ(categories->sections[3].color_hex, "");
}

TEST(CatalogueDocuments, BrokenDocumentsFailWithAReason)
{
    // The rows go from text that is not complete JSON, through valid JSON of the wrong shape, to
    // single values of the wrong type. The id 4294967296 is 2^32, a whole number that does not fit
    // in 32 bits, so it has to fail and not wrap to 0.
    const std::vector<std::string> broken = {
        "",
        "{\"pictures\": [",
        "[1, 2]",
        "{\"pictures\": {}}",
        "{\"pictures\": [{\"id\": \"17\"}]}",
        "{\"pictures\": [{\"id\": 17.5}]}",
        "{\"pictures\": [{\"id\": 4294967296}]}",
        "{\"pictures\": [{\"id\": 1, \"categories\": [3]}]}",
        "{\"pictures\": [7]}",
    };
    for (const auto& text : broken) {
        auto result = APIModel::ParsePicturesDocument(text);
        // This must be an ASSERT, because the next line asks for the error, which exists only when
        // parsing failed.
        ASSERT_FALSE(result) << text;
        EXPECT_FALSE(result.GetError().Message.empty()) << text;
    }
    EXPECT_FALSE(APIModel::ParseCategoriesDocument("{\"sections\": [{\"type\": \"zero\"}]}"));
    // The lowest 32-bit id is still accepted, and a null url does not fail the document.
    EXPECT_TRUE(APIModel::ParsePicturesDocument("{\"pictures\": [{\"id\": -2147483648, \"url\": null}]}"));
}

TEST(HtmlColor, ReadsHexFormsAndRefusesTheRest)
{
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Three, four, six or eight digits after the # are accepted. In the short forms each digit is
    // doubled, so the final 8 of #0F08 becomes 0x88 = 136, while the 80 ending the long form is
    // 128. #FF000 fails on its length alone and #12345G on its last digit alone.
    const std::vector<Case> cases = {
        { "#FF0000", Color { 1, 0, 0, 1 } },
        { "#00ff0080", Color { 0, 1, 0, 128 / 255.f } },
        { "#F00", Color { 1, 0, 0, 1 } },
        { "#0F08", Color { 0, 1, 0, 136 / 255.f } },
        { "", std::nullopt },
        { "FF0000", std::nullopt },
        { "#FF000", std::nullopt },
        { "#12345G", std::nullopt },
        { "red", std::nullopt },
    };
    for (const auto& c : cases) {
        auto color = Brelk::Variables::Utils::ColorFromHtml(c.text);
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.text;
        // Both being empty is a pass for the refused rows, so the values are compared only when
        // there is a colour.
        if (color) {
            // Channels are floats, and values such as 128 / 255 have no exact form, hence the
            // approximate comparison.
            EXPECT_TRUE(Color::Approximately(*color, *c.expected)) << c.text;
        }
    }
}

TEST(Section, BuildsCategoriesColoursAndTypes)
{
    const auto sections = FixtureSections();
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].Type, SectionType::Categories);
    EXPECT_EQ(sections[1].Type, SectionType::Pictures);
    EXPECT_EQ(sections[0].Color, (Color { 1, 0, 0, 1 }));
    EXPECT_EQ(sections[1].Color, Section::DefaultColor); // empty
    EXPECT_EQ(sections[2].Color, Section::DefaultColor); // no colour
    // Pins the default as bytes, since the two checks above would still pass if the constant
    // itself changed.
    EXPECT_EQ(Section::DefaultColor.ToColor32(), (Platform::Core::Color32 { 83, 81, 97, 255 }));

    // "animals" is named by no picture ("Animals" differs in case): present and empty.
    ASSERT_EQ(sections[0].Categories.size(), 2u);
    EXPECT_EQ(sections[0].Categories[0].Id, "animals");
    EXPECT_TRUE(sections[0].Categories[0].Pictures.empty());
    EXPECT_EQ(Ids(sections[0].Categories[1]), (std::vector<std::int32_t> { 17, 19 }));
    // A repeated id gives the category twice.
    ASSERT_EQ(sections[2].Categories.size(), 2u);
    // The two copies compare equal, so the repeat is neither merged nor left without pictures.
    EXPECT_EQ(sections[2].Categories[0], sections[2].Categories[1]);
    EXPECT_EQ(Ids(sections[1].Categories[0]), (std::vector<std::int32_t> { 17, 20 }));
}

TEST(ContentData, LookupsWalkSectionsInOrderAndReplayToLateSubscribers)
{
    ContentData data;
    auto sections = FixtureSections();
    // Give the copy of picture 17 in "flowers" (second section) a different URL to see which is found.
    sections[1].Categories[0].Pictures[0].Url = "second";
    // The changed URL has to be set before this call, so that the stored data holds two different
    // versions of picture 17.
    data.SetSections(sections, Category("basic", std::vector<APIModel::APIPicture> {}), {}, false);

    // The URL from the fixture, not "second", shows that the first section's copy wins.
    EXPECT_EQ(data.GetPicture(17).Url, "https://content.example/Segments/image_17.png");
    // A picture that is parsed but placed in no listed category cannot be found, and a failed
    // lookup gives an empty picture with id 0.
    EXPECT_EQ(data.GetPicture(18).Id, 0); // only in "Animals", listed by no section
    EXPECT_TRUE(data.GetPicture(12345).IsEmpty());
    EXPECT_EQ(Ids(data.GetCategory("flowers")), (std::vector<std::int32_t> { 17, 20 }));
    // Category ids are matched with case, so this finds nothing although "flowers" exists.
    EXPECT_TRUE(data.GetCategory("Flowers").IsEmpty());

    std::vector<std::size_t> received;
    auto subscription = data.OnSectionsChanged().Subscribe(
        [&](const ContentData::SectionList& list) { received.push_back(list.size()); });
    // The subscription was made after the sections were set, yet it gets the current list at once
    // and exactly once.
    EXPECT_EQ(received, (std::vector<std::size_t> { 4 }));
}

// The replay starts only with the first SetSections: a subscriber to new data is not handed an
// empty list, although Sections() can already be read and is empty.
TEST(ContentData, PublishesNothingBeforeTheFirstLoad)
{
    ContentData data;
    int received = 0;
    auto subscription = data.OnSectionsChanged().Subscribe([&](const auto&) { ++received; });
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(data.Sections().empty());
}

TEST(Picture, FileNamesAndPaths)
{
    Picture picture;
    picture.Id = 17;
    picture.Url = "u";
    EXPECT_EQ(picture.SegmentsTextureFilename(), "image_17.png");
    EXPECT_EQ(picture.OutlinesTextureFilename(), "image_17_outlines.png");
    EXPECT_EQ(picture.OutlinesSmallTextureFilename(), "image_17_outlines_small.jpg");
    EXPECT_EQ(picture.SegmentsTextureLocalPath("/a"), "/a/PictureImages/Segments/image_17.png");
    EXPECT_EQ(picture.TextureLocalPath(TextureType::Outlines, "/a"), "/a/PictureImages/Outlines/image_17_outlines.png");
    // Small outlines differ from the other textures twice: they are .jpg, and their folder is
    // Previews, not one named after the type.
    EXPECT_EQ(picture.TextureLocalPath(TextureType::OutlinesSmall, "/a"),
        "/a/PictureImages/Previews/image_17_outlines_small.jpg");
    EXPECT_EQ(picture.TextureUrl(TextureType::Segments), "u");
    // A catalogue picture has no colours file, so the path is an empty string, not a folder
    // without a name.
    EXPECT_EQ(picture.TextureLocalPath(TextureType::Colors, "/a"), "");
    Category animals("animals", std::vector<APIModel::APIPicture> {});
    EXPECT_EQ(animals.HeaderPath("/a"), "/a/CategoriesImages/Headers/category_animals_header.png");
}

// The colours file name is built from the picture id and the timestamp, and the other names put a
// prefix before that whole name. Changing its pattern therefore changes all of them.
TEST(UserImage, FileNamesDeriveFromTheColoursFile)
{
    Picture picture;
    picture.Id = 17;
    UserImage image(picture, 1700000000);
    EXPECT_EQ(image.colorsFileName, "image_17_1700000000_colors.png");
    EXPECT_EQ(image.ColorsSecondaryTextureName(), "colorsSecondary_image_17_1700000000_colors.png");
    EXPECT_EQ(image.PreviewTextureName(), "preview_image_17_1700000000_colors.png");
    EXPECT_EQ(image.PaintMapTextureName(), "paintMap_image_17_1700000000_colors.png");
    // Unlike the other prefixes, "effects" is joined without an underscore, so a shared
    // prefix-plus-underscore rule would produce a different name.
    EXPECT_EQ(image.EffectsTextureName(), "effectsimage_17_1700000000_colors.png");
    EXPECT_EQ(image.PreviewTexturePath("/data"), "/data/preview_image_17_1700000000_colors.png");
    EXPECT_EQ(image.TexturePath(TextureType::Effects, "/data"), "/data/effectsimage_17_1700000000_colors.png");
    // Here an unsupported type gives no value at all, whereas Picture returns an empty string.
    EXPECT_FALSE(image.TexturePath(TextureType::Segments, "/data"));
    EXPECT_EQ(image.timestamp, 1700000000);
    // A new image counts as last opened at its creation time, so both fields start from the one
    // constructor argument.
    EXPECT_EQ(image.lastOpenTimestamp, 1700000000);
    EXPECT_TRUE(image.filterId.empty());
    EXPECT_FALSE(image.isFinished);
}

TEST(UserImage, OnlyGeneratedNamesAreAccepted)
{
    // The whole string must match, so a correct name with anything before or after it is refused.
    // The id may be negative and a further number may follow the timestamp, but that number may
    // not be negative: image_-3_0 passes and image_17_1_-2 does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        { "image_17_1700000000_colors.png", true },
        { "image_-3_0_colors.png", true },
        { "image_17_1700000000_2_colors.png", true },
        { "", false },
        { "/etc/passwd", false },
        { "../x", false },
        { "image_17_1700000000_colors.png/..", false },
        { "../image_17_1700000000_colors.png", false },
        { "image_17_abc_colors.png", false },
        { "image_17_1_-2_colors.png", false },
        { "image__1_colors.png", false },
        { "image_17_1_colors.pngx", false },
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(UserImage::IsGeneratedColorsFileName(name), accepted) << name;
}
