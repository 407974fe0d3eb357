#pragma once

// Text routines shared by the grid formulas, the number display, the encryption commands and
// the link finder.
//
// Texts are UTF-8. Positions are 1-based byte offsets into the text, 0 meaning "not found";
// for the ASCII texts these routines mostly see (numbers, markers, delimiters) a byte offset
// is a character position. Every routine is a pure function of its arguments: the decimal
// separator is passed in, never read from the environment here (UserDecimalSeparator reads
// it once for whoever owns the setting).

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zul {

// The decimal separator of the user's locale ("." when the locale names none, or names one
// that is not a single ASCII punctuation character).
char UserDecimalSeparator();

// Reads a number with an optional engineering prefix: blanks are removed, leading letters
// and symbols ("x =", "$") skipped, the number read (the locale's separator standing for
// "."), and a following prefix letter f p n u m k M G scales it. True when the numeric part
// was read completely. An empty or blank text leaves value untouched; otherwise value is
// set (0 when no number could be read). A number beyond the range of a double reads as
// false with value 0.
bool StrToFloatSI(std::string_view text, double& value, char decimalSeparator = '.');

// As StrToFloatSI after removing the last occurrence of unit from text ("2.2kOhm", "Ohm").
bool StrToFloatUnit(std::string_view text, double& value, std::string_view unit,
                    char decimalSeparator = '.');

// Position of the last occurrence of sub in text (case-sensitive); 0 if none or sub is empty.
int LastPos(std::string_view sub, std::string_view text);

// Upper-case folding of an old DOS habit: a..z to A..Z, and the code-page-1252 readings of
// the code-page-437 bytes for ü é ä à ê è ö to their capitals (or plain E and A). Every other
// character is returned unchanged.
char32_t UpCaseDos(char32_t c);

// Every character of text folded with UpCaseDos. Bytes that are not valid UTF-8 are kept.
std::string UpperCaseDos(std::string_view text);

// A text containing "." loses its trailing "0" characters and then a trailing "."; any other
// text is returned unchanged ("1.2300" -> "1.23", "5.000" -> "5", "100" -> "100").
std::string StripTrailingZeros(std::string_view text);

// Removes leading blanks (code 32 only).
void TrimLeadingBlanks(std::string& text);

// Reads the next item of a delimited list of integers: the text up to the delimiter (or the
// whole text) is removed together with the delimiter, trimmed and read as a decimal 32-bit
// integer. False when the text was empty after trimming leading blanks or the item is not
// an integer (the item is consumed all the same).
bool NextInt(std::string& text, char delimiter, int& value);

// True when text is empty after trimming blanks and control characters.
bool IsBlank(std::string_view text);

// Position of the first substring of the list, in list order, that occurs in text, ASCII
// letters compared without regard to case; 0 if none. Empty substrings never match.
int PosOfAny(std::string_view text, std::span<const std::string_view> list);
int PosOfAny(std::string_view text, std::initializer_list<std::string_view> list);

} // namespace zul
