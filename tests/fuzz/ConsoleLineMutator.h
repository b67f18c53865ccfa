#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/ConsoleWords.h"

// Mutates console input a line at a time, knowing what the lines mean: it swaps the operation of
// a `call N.<operation>` line for another operation of the class that line N's `create` made,
// inserts such a call anywhere after the create, or inserts a line of an object's or a state's
// life (create, destroy, state reset and switch, game reset). These are the steps between a
// live object and a call on it once it is gone; byte mutations find them only by luck. An input
// that has the most lines the target runs gets a line replaced instead of one more.
class ConsoleLineMutator {
public:
    ConsoleLineMutator(ConsoleWords words, std::size_t maxLines)
        : _words(std::move(words)), _maxLines(maxLines) {}

    // Rewrites the input in place with one mutation chosen from `seed`; answers its new size, or
    // 0 when the result would be longer than `maxSize` (the input is then left as it was).
    std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                       unsigned seed) const;

private:
    using Lines = std::vector<std::string>;
    using Random = std::minstd_rand;

    // The class that each `create` line before `end` made, by the alias the console gives it
    // ("1", "2", ... in the order of the creates).
    std::map<std::string, std::string> createdBefore(const Lines& lines, std::size_t end) const;
    const std::vector<std::string>& operationsFor(const std::map<std::string, std::string>& created,
                                                  const std::string& alias) const;
    void swapOperation(Lines& lines, Random& random) const;
    void insertCall(Lines& lines, Random& random) const;
    void insertLifeLine(Lines& lines, Random& random) const;
    // Puts the line at the place: before the line there, or over it when the input is full.
    void place(Lines& lines, std::size_t at, std::string line) const;

    ConsoleWords _words;
    std::size_t _maxLines;
};
