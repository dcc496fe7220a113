// The hub's research rows: one ResearchContainer per research, stacked in a given rect.
#pragma once

#include "engine/core/world.h"

namespace scenes {

// Builds the seven rows, one per Research in enumeration order, stacked from the top of
// `parent`'s rect, filling its width and sharing its height (drawn for a rect about 940 wide
// and 100 per row). Each row is "ResearchRow_<Research name>" (e.g. "ResearchRow_BruteForce")
// with a child "StartButton" captioned "Start", "In Progress.." or "Done"; every row has the
// same captions, so go by the row, never by the caption. The costs sit under
// "ButtonContainer/CostGroup" ("BitcoinCost", "LootCost", "EthereumCost"), and
// "ButtonContainer/StartedPanel" replaces them once the research has started.
void BuildResearchRows(engine::World& world, engine::GameObject& parent);

// A touch screen's rows (TouchScreen units): each of kTouchResearchRow units, its start a
// finger's height and its texts 12 logical pixels; the costs and the start on the first line,
// the time and the progress under them. Row i stands in slot i % perPage, `columns` to a line.
inline constexpr float kTouchResearchRow = 190, kTouchResearchGap = 4;
void BuildTouchResearchRows(engine::World& world, engine::GameObject& parent, int columns,
                            int perPage);

}  // namespace scenes
