// Every message the program shows to the user, written once.
// The texts are the program's own, odd spelling included; tests compare against them.
#pragma once

#include <string_view>

namespace pagerprog::msg {

// Table files.
inline constexpr std::string_view kFileNotExist = "This file is not exit!";
// The space after "!" is part of the text, so tests that compare against it expect it as well.
inline constexpr std::string_view kOverwrite1 = "This file is arealy exist ! ";
inline constexpr std::string_view kOverwrite2 = "Are you sure overwrite this file?";
// Holds a description and a file pattern separated by "|".
inline constexpr std::string_view kTableFilter = "Table files (*.tbl)|*.tbl";

// Frequency.
inline constexpr std::string_view kDecimalNumeric = "Please insert a decimal numeric!";
inline constexpr std::string_view kFreqErrorHead = "Frequency setting error(";
// kFreqErrorMiddle and kFreqErrorTail each begin with five zeros, so a three-digit number placed
// in front of each reads as that number times 100000, the same scale range_limits uses.
inline constexpr std::string_view kFreqErrorMiddle = "00000 < = Frequency < =";
inline constexpr std::string_view kFreqErrorTail = "00000 )";
inline constexpr std::string_view kChannelSpacingError = "Channel Spacing Error!";

// Capcodes.
inline constexpr std::string_view kCapcodeNumeric = "Please insert a numeric!";
inline constexpr std::string_view kCapcodeRange = "Please insert a number between 9 to 2097151";
// kCapcodeLimitHead ends with a space and kCapcodeLimitTail starts with one, so a capcode placed
// between them is spaced on both sides.
inline constexpr std::string_view kCapcodeLimitHead = "Capcode ";
inline constexpr std::string_view kCapcodeLimitTail = " > 2097151 so can not be increase!";

// Logo, password, lock and call codes.
inline constexpr std::string_view kLogoTooLong = "Please do not input over 12 char";
inline constexpr std::string_view kLogoInvalidChar = "Please insert a valid char!";
inline constexpr std::string_view kPasswordRange = "Please insert a number between 0000 to 9999";
inline constexpr std::string_view kLockTooLong = "Please do not input over 4 char";
inline constexpr std::string_view kLockDigit = "Please insert a decimal digit!";
inline constexpr std::string_view kCallCodeTooLong = "Please do not input over 2 Hex digit";
inline constexpr std::string_view kCallCodeHex = "Please insert a heximal numeric!";

// Parallel-port link.
inline constexpr std::string_view kBoardNotResponding = "The Board is not responding!";
inline constexpr std::string_view kSuccessSignalError = "Success signal error!";
inline constexpr std::string_view kResetSignalError = "Reset signal error!";
inline constexpr std::string_view kWriteError = "Write error!";
inline constexpr std::string_view kReadError = "Read error!";
// This differs from kReadError only in its capital E. The two are separate texts and must stay
// distinct, because tests compare exact strings.
inline constexpr std::string_view kReadChecksumError = "Read Error!";
inline constexpr std::string_view kVerifyError = "Verify Error!";

// USB link.
inline constexpr std::string_view kUsbBoardNotResponding =
    "The Programmed Board is not responding!";
inline constexpr std::string_view kReadTimeOut = "Read Time Out!";
// Both connection texts start with two spaces, which are part of the message.
inline constexpr std::string_view kBoardConnect = "  The Programmed Board Connect !";
inline constexpr std::string_view kBoardDisconnect = "  The Programmed Board Disconnect !";

// Programming runs.
inline constexpr std::string_view kReadSuccess = "Read Success!";
inline constexpr std::string_view kWriteSuccess = "Write Success!";
inline constexpr std::string_view kVerifySuccess = "Verify Success!";
inline constexpr std::string_view kModifyModeCannotWrite =
    "Modify Mode can not write! Please check!";
inline constexpr std::string_view kWritingNow = "Writing Now.......";
inline constexpr std::string_view kReadingNow = "Reading Now.......";
inline constexpr std::string_view kVerifyingNow = "Verifying Now.....";

// Window captions and titles.
inline constexpr std::string_view kCaptionLpt = "Kestrawnix ";
inline constexpr std::string_view kCaptionUsb = "Kestrawnix USB ";
inline constexpr std::string_view kVersionTitle = "Veltrano_NB V5.03";
inline constexpr std::string_view kCaptionFileOpen = " - [";
inline constexpr std::string_view kAboutVersion = "Version 5.03(2008.12.12)";
inline constexpr std::string_view kAboutTitleLpt = " Pager Programmer";
inline constexpr std::string_view kAboutTitleUsb = "(USB) Pager Programmer";
inline constexpr std::string_view kAboutSpacing = " : Channel Spacing = 5KHz";
inline constexpr std::string_view kDefaultTableName = "default.tbl";

// Builds without a programmer link.
inline constexpr std::string_view kNoProgrammerLink =
    "No programmer link in this build: Read, Write and Verify are not available.";

// Table files that cannot be read or written: the text, the file name, ": " and the reason.
inline constexpr std::string_view kCouldNotOpen = "Could not open ";
inline constexpr std::string_view kCouldNotSave = "Could not save ";

}  // namespace pagerprog::msg
