/*
 * Arranges the active children that have a RectTransform in equal cells of the object's own
 * rectangle. Arrange first settles the counts of columns and rows, then turns each child's index
 * into a cell and overwrites its anchors, size and position. Nothing is remembered between calls,
 * so a change to the children, the fields or the rectangle takes effect at the next Arrange.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace owie {

void GridLayout::Arrange() {
    auto* own = Object().GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> items;
    for (int i = 0; i < Object().ChildCount(); ++i) {
        SceneObject* c = Object().Child(i);
        // Hidden children take no cell, so the ones after them close the gap.
        if (!c->ActiveSelf()) continue;
        if (auto* r = c->GetComponent<RectTransform>()) items.push_back(r);
    }
    if (items.empty()) return;
    Rect area = own->LocalRect();
    Vec2 step = cellSize + spacing;
    int n = static_cast<int>(items.size());
    // A row of cells has one gap fewer than cells, so one spacing is added to the width first: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The lower bounds avoid a division
    // by zero here and in the counts below.
    int fitAcross = std::max(
        1, static_cast<int>(std::floor((area.Size().x + spacing.x) / std::max(step.x, 1e-3f))));
    int fitDown = std::max(
        1, static_cast<int>(std::floor((area.Size().y + spacing.y) / std::max(step.y, 1e-3f))));
    int columns, rows;
    if (constraint == 1) {
        columns = std::max(1, constraintCount);
        // Rounds up so that a part-filled row counts: 7 items in 3 columns give 9 / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == 2) {
        rows = std::max(1, constraintCount);
        columns = (n + rows - 1) / rows;
    } else if (startAxis == 0) {
        columns = fitAcross;
        rows = (n + columns - 1) / columns;
    } else {
        rows = fitDown;
        columns = (n + rows - 1) / rows;
    }
    Vec2 centre = area.Center();
    for (int i = 0; i < n; ++i) {
        // Item 5 lands in column 2, row 1 with 3 columns along axis 0, but in column 1, row 2 with
        // 3 rows along axis 1.
        int col = startAxis == 0 ? i % columns : i / rows;
        int row = startAxis == 0 ? i / columns : i % rows;
        RectTransform* r = items[static_cast<size_t>(i)];
        // With both anchors at the centre, sizeDelta is the whole size and the position counts
        // from the parent's centre. They must be set before SetAnchoredPosition, which places the
        // object by them.
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->sizeDelta = cellSize;
        Vec2 cellCentre{area.min.x + static_cast<float>(col) * step.x + cellSize.x / 2,
                        area.max.y - static_cast<float>(row) * step.y - cellSize.y / 2};
        // The anchored position places the pivot, not the middle: a pivot of (0, 1) in a 100 x 100
        // cell shifts by (-50, 50).
        Vec2 pivotShift{(r->pivot.x - 0.5f) * cellSize.x, (r->pivot.y - 0.5f) * cellSize.y};
        r->SetAnchoredPosition(cellCentre - centre + pivotShift);
    }
}

void GridLayout::RegisterType(TypeRegistry& registry) {
    registry.Add<GridLayout>("GridLayout")
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("startAxis", &GridLayout::startAxis)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount)
        .Validate([](const GridLayout& g, LoadContext& ctx) {
            if (!g.Object().GetComponent<RectTransform>())
                ctx.Problem("a grid needs a RectTransform on its object");
            // Arrange would treat another value as flexible.
            if (g.constraint < 0 || g.constraint > 2) {
                ctx.fieldPath = "GridLayout.constraint";
                ctx.Problem("0 (flexible), 1 (fixed columns) or 2 (fixed rows)");
            }
            if (g.constraint != 0 && g.constraintCount < 1) {
                ctx.fieldPath = "GridLayout.constraintCount";
                ctx.Problem("a fixed count must be at least 1");
            }
        });
}

}  // namespace owie
