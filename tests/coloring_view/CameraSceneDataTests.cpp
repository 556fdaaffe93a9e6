// The camera scene data file: the shipped one, and broken ones falling back to the built-in set-up.
#include "TempFolder.h"
#include "coloring/view/CameraSceneData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using Game::Src::ColoringBook::CameraSceneData;

TEST(CameraSceneDataTest, ShippedFilePlacesThePictureOverTheEyeDropperSquare)
{
    const auto data = CameraSceneData::Load(std::filesystem::path(TINTARA_TEST_ASSETS) / "coloring" / "camera.json");
    EXPECT_FLOAT_EQ(data.PictureSide, 20.48f);
    EXPECT_FLOAT_EQ(data.PictureCenter.x, 0.f);
    EXPECT_FLOAT_EQ(data.PictureCenter.y, 0.f);
    // The limits and the zoom are checked for order and sign alone, so they can be retuned in the
    // file; the side and centre above are held to exact values.
    EXPECT_LT(data.BoundaryMin.y, data.BoundaryMax.y);
    EXPECT_GT(data.SmallestZoomSize, 0.f);
}

TEST(CameraSceneDataTest, BrokenFilesGiveTheBuiltInSetUp)
{
    struct Case {
        std::string Name, Text;
        // False means that nothing in the text may be used, even the parts that are well formed.
        bool Read;
    };
    // A broken row has one defect. In the last one x runs from 5 down to -5 while y is in order,
    // so both axes have to be checked.
    const Case cases[] = {
        { "valid", R"({"BoundaryMin": [-5, -6], "BoundaryMax": [5, 6], "SmallestZoomSize": 2})", true },
        { "not json", "{ BoundaryMin", false },
        { "not an object", "[1, 2]", false },
        { "point of one number", R"({"BoundaryMin": [1]})", false },
        { "point of text", R"({"PictureCenter": ["a", "b"]})", false },
        { "zero zoom", R"({"SmallestZoomSize": 0})", false },
        { "negative side", R"({"PictureSide": -20})", false },
        { "corners crossed", R"({"BoundaryMin": [5, -6], "BoundaryMax": [-5, 6]})", false },
    };
    Tintara::Testing::TempFolder folder;
    const CameraSceneData defaults;
    for (const auto& c : cases) {
        const auto file = folder / "camera.json";
        // The stream is a temporary, so the text is flushed and the file closed before Load reads
        // it. Opening it also empties the file of the previous case.
        std::ofstream(file) << c.Text;
        const auto data = CameraSceneData::Load(file);
        if (c.Read) {
            EXPECT_FLOAT_EQ(data.BoundaryMin.x, -5.f) << c.Name;
            EXPECT_FLOAT_EQ(data.BoundaryMax.y, 6.f) << c.Name;
            EXPECT_FLOAT_EQ(data.SmallestZoomSize, 2.f) << c.Name;
            EXPECT_FLOAT_EQ(data.PictureSide, defaults.PictureSide) << c.Name << ": absent keys keep their defaults";
        } else {
            // The fallback is all or nothing: for crossed corners neither corner may be taken from
            // the file, because half a set-up could contradict the defaults.
            EXPECT_EQ(data.BoundaryMin, defaults.BoundaryMin) << c.Name;
            EXPECT_EQ(data.BoundaryMax, defaults.BoundaryMax) << c.Name;
            EXPECT_FLOAT_EQ(data.SmallestZoomSize, defaults.SmallestZoomSize) << c.Name;
            EXPECT_FLOAT_EQ(data.PictureSide, defaults.PictureSide) << c.Name;
        }
    }
    // A file that is not there counts as a broken one and gives the defaults.
    const auto missing = CameraSceneData::Load(folder / "absent.json");
    EXPECT_EQ(missing.BoundaryMin, defaults.BoundaryMin);
}

} // namespace
