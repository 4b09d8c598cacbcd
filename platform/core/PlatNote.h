#pragma once
// A note of the platform's for a line of output, in pieces: its own words,
// and the names from outside in it (of folders, files, sockets) kept apart,
// so that a line with little room can shorten the names and keep every word.
// Built as text is: "cannot make " + PlatNote::Name(folder) + ": " + reason.
//
// Threads: any (a value). Nothing here throws but for memory.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct PlatNotePiece {
    std::string sText;
    bool bName = false;
};

class PlatNote {
public:
    PlatNote() = default;
    // Words of our own; not explicit, so that a note is built as text is.
    PlatNote(std::string words) { Append({std::move(words), false}); }
    PlatNote(const char* words) : PlatNote(std::string(words != nullptr ? words : "")) {}
    // A name from outside, as it is.
    static PlatNote Name(std::string name)
    {
        PlatNote note;
        note.Append({std::move(name), true});
        return note;
    }

    PlatNote& operator+=(const PlatNote& more)
    {
        for (const PlatNotePiece& piece : more.m_aPieces)
            Append(piece);
        return *this;
    }
    friend PlatNote operator+(PlatNote note, const PlatNote& more)
    {
        note += more;
        return note;
    }

    const std::vector<PlatNotePiece>& Pieces() const { return m_aPieces; }
    // The note as one text, its names as they are.
    std::string Text() const
    {
        std::string text;
        for (const PlatNotePiece& piece : m_aPieces)
            text += piece.sText;
        return text;
    }
    bool empty() const { return m_aPieces.empty(); }
    friend std::ostream& operator<<(std::ostream& out, const PlatNote& note) { return out << note.Text(); }

private:
    // Words next to words are one piece; empty pieces are none.
    void Append(PlatNotePiece piece)
    {
        if (piece.sText.empty())
            return;
        if (!piece.bName && !m_aPieces.empty() && !m_aPieces.back().bName)
            m_aPieces.back().sText += piece.sText;
        else
            m_aPieces.push_back(std::move(piece));
    }

    std::vector<PlatNotePiece> m_aPieces;
};
