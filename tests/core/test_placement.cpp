/*
 * Checks by literal coordinates where a new rectangle is put among those already placed, singly
 * and in batches. The view may be scrolled, and the expected points are then sheet coordinates,
 * not offsets into the view.
 */
#include <gtest/gtest.h>

#include "core/uPlacement.h"

TEST(Placement, FreeSpotKeepsClearOfWhatIsThereAndInsideTheArea)
{
    const TPlaceRect area{0, 0, 400, 300};
    struct {
        const char* name;
        TPlaceRect view;
        std::vector<TPlaceRect> taken;
        TPlacePoint expected;
    } cases[] = {
        {"empty sheet: the corner", area, {}, {10, 10}},
        {"one at the corner: beside it", area, {{0, 0, 100, 50}}, {110, 10}},
        {"the first row full: the next row", area, {{0, 0, 400, 50}}, {10, 60}},
        {"scrolled: the visible part's corner", {200, 500, 400, 300}, {}, {210, 510}},
        {"a gap is kept on every side", area, {{100, 0, 100, 100}}, {210, 10}},
        {"touching the gap is free", area, {{120, 0, 100, 100}}, {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreeSpot(100, 40, c.view, c.taken), c.expected);
    }
}

TEST(Placement, AFullAreaCascadesSoEachNewOneShows)
{
    const TPlaceRect area{0, 0, 200, 100};
    std::vector<TPlaceRect> taken{{0, 0, 200, 100}};
    EXPECT_EQ(FreeSpot(150, 60, area, taken), (TPlacePoint{10, 10}));
    // The first answer is recorded as taken; with no free spot left, the next one steps 10 further
    // in both directions.
    taken.push_back({10, 10, 150, 60});
    EXPECT_EQ(FreeSpot(150, 60, area, taken), (TPlacePoint{20, 20}));
    // Larger than the area: still placed, at the corner.
    EXPECT_EQ(FreeSpot(500, 500, area, {}), (TPlacePoint{10, 10}));
}

TEST(Placement, SeveralAtOnceFormAGridRowByRow)
{
    // Each spot advances by 100 + 10. A fourth at 340 would end at 440, beyond 350, so the next
    // row starts at 10 + 40 + 10 = 60.
    const auto spots = FreeSpots(5, 100, 40, {0, 0, 350, 300}, {});
    EXPECT_EQ(spots, (std::vector<TPlacePoint>{{10, 10}, {120, 10}, {230, 10}, {10, 60}, {120, 60}}));
}
