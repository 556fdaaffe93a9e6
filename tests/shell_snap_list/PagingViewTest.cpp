/*
 * Checks the row of page dots: how many show, where they sit and which one is tinted. The view
 * gets a fixed number of dots when built, and later calls only show, hide, place and color them.
 */
#include "shell/ui/snap_list/PagingView.h"

#include <gtest/gtest.h>

using Game::Src::UI::SnapReusableScrollList::PagingView;
using Platform::Core::Color;

namespace {

const Color Selected { 1, 0, 0, 1 };
const Color Unselected { 0, 0, 1, 1 };

int ShownDots(const PagingView& view)
{
    int shown = 0;
    for (const auto* dot : view.Pages())
        shown += dot->IsActiveSelf() ? 1 : 0;
    return shown;
}

} // namespace

TEST(PagingView, FewerThanTwoPagesHideTheDots)
{
    PagingView view(5, { Selected, Unselected });
    for (int pages : { 1, 0, -1 }) {
        // Showing four pages first means that each pass has to hide a visible row, not just find
        // it hidden.
        view.SetNumberOfPages(4);
        view.SetNumberOfPages(pages);
        EXPECT_FALSE(view.IsActiveSelf()) << pages;
    }
}

TEST(PagingView, ShowsExactlyTheFirstDotsCentred)
{
    // With these settings neighbouring dots are 16 apart, so three of them centre at -16, 0 and
    // 16.
    PagingView view(5, { Selected, Unselected, 8, 8 });
    view.SetNumberOfPages(3);
    EXPECT_TRUE(view.IsActiveSelf());
    EXPECT_EQ(ShownDots(view), 3);
    EXPECT_TRUE(view.Pages()[2]->IsActiveSelf());
    EXPECT_FALSE(view.Pages()[3]->IsActiveSelf());
    EXPECT_FLOAT_EQ(view.Pages()[0]->Transform.AnchoredPosition.x, -16);
    EXPECT_FLOAT_EQ(view.Pages()[2]->Transform.AnchoredPosition.x, 16);
    view.SetNumberOfPages(9);
    EXPECT_EQ(ShownDots(view), 5) << "never more than the dots there are";
}

TEST(PagingView, TintsOnlyTheCurrentPage)
{
    PagingView view(4, { Selected, Unselected });
    view.SetNumberOfPages(4);
    // Selecting 2 before 1 shows that the dot left behind goes back to the unselected color.
    view.SetPage(2);
    view.SetPage(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.Pages()[i]->Color, i == 1 ? Selected : Unselected) << i;
}
