#pragma once

#include <QString>
#include <optional>

// The five boxes of the entry panel as the user left them.
struct EntryTexts
{
    QString date;
    QString category;
    QString details;
    QString amount;
    QString notes;
};

// The same entry converted to what the ledger stores: the date as yyyy-MM-dd and the amount as
// whole yen. Texts are kept exactly as typed.
struct EntryValues
{
    QString storedDate;
    QString category;
    QString details;
    qint64 amount = 0;
    QString notes;
};

// The largest amount the ledger takes, in either direction: under a trillion yen, so that a
// running balance over any ledger stays far inside 64 bits.
constexpr qint64 MaxAmount = 999'999'999'999;

// The longest notes a row takes, in characters: a page of links is a few thousand; a note beyond
// this (a file pasted or imported by mistake, or crafted) would make every window that shows it
// slow, and is refused when it is written.
constexpr qsizetype MaxNotesLength = 2'000'000;

// The conversion the ledger makes when a row is written. A date that is not a date, or an amount
// that is not a whole number of yen within MaxAmount, refuses the row.
std::optional<EntryValues> convertEntry(const EntryTexts& texts);
