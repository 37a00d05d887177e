#pragma once

#include <string_view>

// Fuzz entry points: each takes one input, runs it through a reader of the game, and aborts (after printing the
// input and what went wrong to stderr) when the reader crashes, hangs or breaks its promises; a rejected input is
// logged, never thrown. The seeded GoogleTest cases drive them in CTest; with STRATA_FUZZ=ON each one also builds
// as a libFuzzer executable around LibFuzzerMain.cpp.
namespace fuzz {

// `data` is a table: its first byte picks the row class (see TableFuzz.h), the rest is the table's text. The
// parser and the typed loader read it; every rejected line, row and cell has its log line.
void TableText(std::string_view data);

// `data` is a scenario script. Every line is parsed without a game: each is accepted as a command whose numbers
// stay in the runner's bounds, or rejected with a message; reading it line by line and whole agree.
void ScenarioScript(std::string_view data);
// `data` is a saved profile ("KEY int|float|string VALUE" lines; lines that are none of these are dropped). It
// is loaded into the current engine's store and read by the managers' start-up readers, which must leave every
// value sound and log one line for each value they rejected. Needs a current engine and game context with the
// tables loaded.
void PrefsProfile(std::string_view data);
// `data` is one saved value's text. It is stored as a text row and, where it parses, as an int and a float row,
// and read back by every getter of the store and every saved-value reader of the game (money, a count in a
// range, an id of a table): each must return a sound value and log exactly one line when it rejects the value,
// none when it takes it. Needs a current engine.
void SavedValue(std::string_view data);
// `data` is the raw bytes of a store file, opened from a fresh temp dir: it either loads, or is moved aside and
// play starts from an empty store that takes writes; it never crashes.
void PrefsStore(std::string_view data);

}  // namespace fuzz
