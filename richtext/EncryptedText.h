#pragma once
// Encryption of selected note text: the Crypt, Decrypt and Create Password commands as
// functions from the selection's text to its replacement. The editor only applies the
// result; the master password is handed in through a callback so that each command asks
// for it at its own moment (Crypt after checking the selection, Decrypt before).
//
// The encrypted form written into a note is one run of characters:
//     "ZulCrypt:" "#" N { "#" byte }          e.g. ZulCrypt:#8#35#75#122#186#121#18#33#13
// N, the number of cipher bytes, is a multiple of 8 and at least 8; each byte is written
// in decimal without leading zeros. The plaintext bytes are the selection in the
// Windows-1252 code page, padded with 1 to 8 zero bytes and enciphered by TBlowfish
// keyed with the master password in the same code page. This hides text from a casual
// reader and is no strong protection: no integrity check, and a wrong password gives
// meaningless text instead of an error.
//
// Text travels as UTF-8 in and out. Line ends pass through as they are. An editor whose
// paragraph separator is no code-page character (Qt's U+2029) turns it into CR LF before
// Crypt, and turns CR LF, CR and LF back into paragraphs after Decrypt: texts encrypted
// by earlier versions may carry any of them.
//
// Reading an encrypted text (Decrypt) is lenient in what notes may hold: spaces after a
// "#", tokens in hexadecimal ("$1F", "0x1f") or with a sign, a count of 0 (the next value
// is then the count again), and fewer byte values than N (the missing ones are 0). Every
// text that does not read cleanly leaves the selection unchanged (coUnchanged, no
// message). Decisions taken here:
//   - more byte values than N: malformed; such a text was not written by Crypt;
//   - the marker alone, or followed by text that does not begin with "#", or only zero
//     counts: no bytes, left unchanged rather than replaced by an empty text;
//   - a negative count: malformed;
//   - a count above the selection's length: malformed. Each written byte takes at least
//     two characters, so no note holds such a text, and this keeps the memory a text can
//     make us allocate to the size of the text itself;
//   - values outside the 32-bit signed range: malformed.
// Decrypt gives back the characters of the Windows-1252 bytes, so every character Crypt
// could represent comes back as it was (the euro sign and the typographic quotes too).
// Crypt enciphers the selection's bytes exactly: "#65" stays "#65", "don't" keeps its
// quote.
//
// Create Password draws 17 characters from the 67-character alphabet by rejection
// sampling over random bytes (a byte is kept only when it is an alphabet character), so
// each character is uniform. Without a working random source it is refused with
// kNoRandomSourceMessage; it never falls back to weaker bytes.

#include "richtext/Blowfish.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace zul {

inline constexpr std::string_view kCryptMarker = "ZulCrypt:";
inline constexpr std::string_view kPasswordAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;,!_-";
inline constexpr std::size_t kCreatedPasswordLength = 17;

inline constexpr std::string_view kNoCryptTextMessage = "No Text selected for Cryption";
inline constexpr std::string_view kNoDecryptTextMessage =
    "No Text selected for Decrypt, or no ZulCrypt at startup.";
inline constexpr std::string_view kNoRandomSourceMessage =
    "The system's random number source is not available.";

enum TCryptOutcome {
    coReplaced,  // Text replaces the selection
    coRefused,   // Message is shown; the selection stays
    coCancelled, // the password prompt was cancelled; nothing happens
    coUnchanged, // malformed encrypted text; the selection stays, no message
};

struct TCryptResult {
    TCryptOutcome Outcome = coUnchanged;
    std::string Text;    // UTF-8, with coReplaced
    std::string Message; // with coRefused
};

// Supplies the master password (UTF-8) when a command needs it; nullopt when the user
// cancelled the prompt.
using TPasswordSource = std::function<std::optional<std::string>()>;

// Fills a buffer with cryptographically strong bytes; an error code when it cannot.
using TRandomSource = std::function<std::error_code(std::span<std::uint8_t>)>;

// The master password counts as missing when it is empty or white space only; then the
// program asks for it.
bool IsPasswordMissing(std::string_view password);

// Empty, or nothing but white space (characters up to U+0020).
bool IsBlankText(std::string_view text);

// Whether text begins with kCryptMarker in any letter case.
bool StartsWithCryptMarker(std::string_view text);

// Crypt: refused with kNoCryptTextMessage for a blank selection or one that already
// begins with the marker; refused with "Password may not be zero" for an empty password.
TCryptResult CryptText(std::string_view selection, const TPasswordSource& password);

// Decrypt: asks for the password first, then refuses with kNoDecryptTextMessage a blank
// selection or one without the marker.
TCryptResult DecryptText(std::string_view selection, const TPasswordSource& password);

// The encrypted form of cipher bytes, marker included.
std::string WriteCryptText(const TCharArray& cipher);

// The cipher bytes of an encrypted text (marker included), or nullopt when it does not
// read cleanly under the rules above. The length is not checked against the block size.
std::optional<TCharArray> ReadCryptBytes(std::string_view text);

// Create Password: 17 characters of kPasswordAlphabet, or refused with
// kNoRandomSourceMessage.
TCryptResult CreatePasswordText(const TRandomSource& random);
TCryptResult CreatePasswordText(); // from the system's random source

} // namespace zul
