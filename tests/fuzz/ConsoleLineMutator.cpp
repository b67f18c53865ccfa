/*
 * Mutates a fuzz input of console lines as whole lines rather than bytes. mutate splits the input
 * at line breaks and applies one randomly chosen edit: change the operation of an existing call,
 * insert a call on a created object's alias, or insert a line that creates, destroys, resets or
 * switches state. It then joins the lines and writes them back. Aliases are numbered from the
 * create lines that precede a position. An alias's operations come from its class's list when
 * known, otherwise from every operation. A result of 0 leaves the input untouched.
 */
#include "tests/fuzz/ConsoleLineMutator.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Always yields at least one line: "a\nb\n" gives "a", "b" and "", so joinLines restores the
// trailing break.
Lines splitLines(const std::string& text) {
    Lines lines;
    std::size_t begin = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         begin = end + 1, end = text.find('\n', begin)) {
        lines.push_back(text.substr(begin, end - begin));
    }
    lines.push_back(text.substr(begin));
    return lines;
}

std::string joinLines(const Lines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// Splits on any whitespace, so repeated spaces and tabs are dropped when a line is rebuilt from
// its words.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool isCommand(const std::vector<std::string>& words, const char* name, const char* alias) {
    return !words.empty() && (words[0] == name || words[0] == alias);
}

// A random index below count, or 0 when count is 0.
template <typename Random>
std::size_t below(Random& random, std::size_t count) {
    return count == 0 ? 0 : static_cast<std::size_t>(random()) % count;
}

template <typename Random>
const std::string& anyOf(Random& random, const std::vector<std::string>& words) {
    return words[below(random, words.size())];
}

// The alias of a created object that a call at this place can name: one made before it, or
// "1" when there is none yet (an input may make it later, or a mutation may add it).
template <typename Random>
std::string aliasToCall(Random& random, const std::map<std::string, std::string>& created) {
    if (created.empty()) return "1";
    auto chosen = created.begin();
    // The map orders aliases as strings, so "10" comes before "2"; each alias is picked by its
    // position.
    std::advance(chosen, static_cast<std::ptrdiff_t>(below(random, created.size())));
    return chosen->first;
}

}  // namespace

std::size_t ConsoleLineMutator::mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                       unsigned seed) const {
    Random random(seed);
    Lines lines = splitLines(std::string(reinterpret_cast<const char*>(data), size));
    // The seed alone fixes the edit, so the same seed repeats the same mutation.
    switch (below(random, 3)) {
        case 0: swapOperation(lines, random); break;
        case 1: insertCall(lines, random); break;
        default: insertLifeLine(lines, random); break;
    }
    const std::string text = joinLines(lines);
    // Returning 0 tells the caller that nothing fit, so it can use another mutation; data is not
    // written then.
    if (text.size() > maxSize || text.empty()) return 0;
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

// Numbers each create (or cr) line with a class word before end, from 1 upwards. For example,
// "create A", "call 1.x", "cr B" with end 3 gives {"1": "A", "2": "B"}.
std::map<std::string, std::string> ConsoleLineMutator::createdBefore(const Lines& lines,
                                                                     std::size_t end) const {
    std::map<std::string, std::string> created;
    int count = 0;
    for (std::size_t i = 0; i < end && i < lines.size(); ++i) {
        const std::vector<std::string> words = wordsOf(lines[i]);
        if (isCommand(words, "create", "cr") && words.size() > 1)
            created[std::to_string(++count)] = words[1];
    }
    return created;
}

const std::vector<std::string>& ConsoleLineMutator::operationsFor(
    const std::map<std::string, std::string>& created, const std::string& alias) const {
    const auto made = created.find(alias);
    if (made == created.end()) return _words.operations;
    const auto known = _words.operationsOf.find(made->second);
    // Falls back to all operations when the alias was not created earlier or its class has no
    // operations listed.
    return known == _words.operationsOf.end() || known->second.empty() ? _words.operations
                                                                       : known->second;
}

void ConsoleLineMutator::swapOperation(Lines& lines, Random& random) const {
    std::vector<std::size_t> calls;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> words = wordsOf(lines[i]);
        if (isCommand(words, "call", "c") && words.size() > 1 &&
            words[1].find('.') != std::string::npos)
            calls.push_back(i);
    }
    // When there is no call to change, one is inserted instead, so the edit still changes the
    // input.
    if (calls.empty()) {
        insertCall(lines, random);
        return;
    }
    const std::size_t at = calls[below(random, calls.size())];
    std::vector<std::string> words = wordsOf(lines[at]);
    const std::string& path = words[1];
    const std::string alias = path.substr(0, path.find('.'));
    const std::string& operation = anyOf(random, operationsFor(createdBefore(lines, at), alias));
    // Keeps everything up to the last dot, so "call 1.a.b 5" becomes "call 1.a.<op> 5". The line
    // is rebuilt with single spaces.
    words[1] = path.substr(0, path.rfind('.') + 1) + operation;
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    lines[at] = line;
}

void ConsoleLineMutator::insertCall(Lines& lines, Random& random) const {
    // at may equal the line count, which appends the new line at the end.
    const std::size_t at = below(random, lines.size() + 1);
    const std::map<std::string, std::string> created = createdBefore(lines, at);
    const std::string alias = aliasToCall(random, created);
    const std::string& operation = anyOf(random, operationsFor(created, alias));
    place(lines, at, "call " + alias + "." + operation);
}

void ConsoleLineMutator::insertLifeLine(Lines& lines, Random& random) const {
    const std::size_t at = below(random, lines.size() + 1);
    std::string line;
    switch (below(random, 5)) {
        case 0: line = "create " + anyOf(random, _words.objectClasses); break;
        case 1: line = "call " + aliasToCall(random, createdBefore(lines, at)) + ".destroy"; break;
        case 2: line = "resetState"; break;
        case 3: line = "switchState " + anyOf(random, _words.stateClasses); break;
        default: line = "resetGame"; break;
    }
    place(lines, at, std::move(line));
}

void ConsoleLineMutator::place(Lines& lines, std::size_t at, std::string line) const {
    // Below _maxLines the line is inserted. Otherwise it overwrites the line at at, or the last
    // line when at is past the end, so an edit never adds a line past the cap.
    if (lines.size() < _maxLines) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return;
    }
    lines[std::min(at, lines.size() - 1)] = std::move(line);
}
