// The framework's colour attributes, one per kind of view and state.
#pragma once
#include <cstdint>

#include "console/console.hpp"

// The colour scheme, one attribute per use; made for a dark terminal.
namespace tui::color {
using con::make_attr;
inline constexpr uint8_t desktop = make_attr(con::lightblue, con::blue);
// Above 0x7f, so it is negative where char is signed (-79 with 8 bits); convert it to uint8_t
// before widening it or using it as an index.
inline constexpr char desktopPattern = '\xb1';

inline constexpr uint8_t menuNormal = make_attr(con::black, con::lightgray);
inline constexpr uint8_t menuHot = make_attr(con::red, con::lightgray);
// The selected pair shares green as the normal pair shares lightgray, so a hot letter differs from
// its item only in the first colour. Change both of a pair together.
inline constexpr uint8_t menuSelected = make_attr(con::white, con::green);
inline constexpr uint8_t menuSelectedHot = make_attr(con::yellow, con::green);

// Lightgray is the common second colour of the dialog, its frame, text, labels, clusters and the
// button shadow; changing it in one place alone leaves patches of the old one.
inline constexpr uint8_t dialog = make_attr(con::black, con::lightgray);
inline constexpr uint8_t frameActive = make_attr(con::white, con::lightgray);
inline constexpr uint8_t framePassive = make_attr(con::darkgray, con::lightgray);
inline constexpr uint8_t closeBox = make_attr(con::lightgreen, con::lightgray);

inline constexpr uint8_t text = make_attr(con::black, con::lightgray);
inline constexpr uint8_t labelNormal = make_attr(con::black, con::lightgray);
inline constexpr uint8_t labelLight = make_attr(con::white, con::lightgray);
inline constexpr uint8_t labelHot = make_attr(con::red, con::lightgray);

inline constexpr uint8_t buttonNormal = make_attr(con::black, con::green);
inline constexpr uint8_t buttonDefault = make_attr(con::lightcyan, con::green);
inline constexpr uint8_t buttonFocused = make_attr(con::white, con::green);
inline constexpr uint8_t buttonHot = make_attr(con::yellow, con::green);
inline constexpr uint8_t buttonShadow = make_attr(con::black, con::lightgray);

inline constexpr uint8_t inputNormal = make_attr(con::white, con::blue);
// Swaps both colours, unlike inputArrow, which keeps the blue of inputNormal.
inline constexpr uint8_t inputSelected = make_attr(con::black, con::cyan);
inline constexpr uint8_t inputArrow = make_attr(con::lightgreen, con::blue);

inline constexpr uint8_t clusterNormal = make_attr(con::black, con::lightgray);
inline constexpr uint8_t clusterFocused = make_attr(con::white, con::lightgray);
inline constexpr uint8_t clusterHot = make_attr(con::red, con::lightgray);

inline constexpr uint8_t listNormal = make_attr(con::black, con::cyan);
inline constexpr uint8_t listFocused = make_attr(con::white, con::green);
inline constexpr uint8_t listSelected = make_attr(con::yellow, con::cyan);
// Keeps the white of listFocused but returns to the cyan of listNormal, so green marks only
// listFocused in this group.
inline constexpr uint8_t listFocusedPassive = make_attr(con::white, con::cyan);

// Both parts use the cyan of listNormal, so a change to the list's colour calls for one here if
// they are to match.
inline constexpr uint8_t scrollBar = make_attr(con::blue, con::cyan);
inline constexpr uint8_t scrollThumb = make_attr(con::white, con::cyan);
}  // namespace tui::color
