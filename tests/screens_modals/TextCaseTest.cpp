#include "screens/modals/TextCase.h"

#include <gtest/gtest.h>

using Game::Src::UI::Windows::Modals::ToUpperText;

TEST(ToUpperText, CapitalisesLatinLettersAndKeepsTheRest)
{
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        { "completed", "COMPLETED" },
        { "terminé", "TERMINÉ" },
        { "übernommen à ÿ", "ÜBERNOMMEN À ÿ" }, // ÿ has its capital outside Latin-1
        { "Straße 3 ÷ 4", "STRAßE 3 ÷ 4" },
        { "\xC3", "\xC3" }, // a cut-off sequence stays as it is
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUpperText(c.In), c.Out) << c.In;
}
