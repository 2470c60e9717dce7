#pragma once
// One key line of a skin text source: KEYWORD=argument,argument,... where an argument is
// a quoted text (taken exactly as it stands, no escapes, so it cannot hold a quotation mark)
// or a bare word such as a number. Blanks around "=" and "," are allowed; a tab outside a
// quoted text is not (the designer's own reader would read it as a token of its own).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct TSourceArg {
    bool Quoted = false;
    QString Text;
};

struct TSourceLine {
    QString Keyword;
    std::vector<TSourceArg> Args;
};

/** True for a line that holds nothing for the compiler: empty, blanks only, or a comment
 *  (its first non-blank character is ";"). */
bool IsSkippedSourceLine(const QString& line);

/** Splits a key line; answers the problem's text when the line is not well formed. */
std::optional<QString> ParseSourceLine(const QString& line, TSourceLine& result);

/** A decimal whole number with an optional sign that fits 32 bits; none otherwise. */
std::optional<int32_t> ParseSourceNumber(const QString& text);
