#pragma once
// What each fault the simulator can put into a reply does to a session, at
// connect (where the first reply spoiled is the handshake's) and once it
// runs. The engine's and the program's fault matrices both hold their cells
// to this table.
//
//   carries on  the link is never lost (the reply is used or read as zeros);
//   recovers    the link is lost and the session is brought back;
//   reported    the recorder stays away: the loss is reported (the failure
//               box and -2), and the program goes on trying behind it.

#include <string_view>

enum class AOutcome { CarriesOn, Recovers, Reported };

inline const char* OutcomeName(AOutcome outcome)
{
    switch (outcome) {
    case AOutcome::CarriesOn: return "carries on";
    case AOutcome::Recovers: return "recovers";
    case AOutcome::Reported: return "reported";
    }
    return "?";
}

struct AFaultRow {
    const char* fault;  // the simulator's name, or "away"
    AOutcome running;
    AOutcome atConnect;
    bool readAsZeros = false;  // the reply is taken as all zeros
};

// "away" is a closed pipe after which the simulator ends.
inline constexpr AFaultRow kFaultRows[] = {
    // A wrong magic reads as a header of length 0: the exchange fails.
    {"magic", AOutcome::Recovers, AOutcome::Recovers},
    // A reply to another request is read as zeros; at connect that is a
    // refused handshake. (See RunningOutcome for the replies that carry
    // host requests.)
    {"opcode", AOutcome::CarriesOn, AOutcome::Recovers, true},
    {"nobit", AOutcome::CarriesOn, AOutcome::Recovers, true},
    {"short", AOutcome::Recovers, AOutcome::Recovers},
    // Bytes beyond what is expected are read and let go.
    {"long", AOutcome::CarriesOn, AOutcome::CarriesOn},
    // A whole block is drained until the read times out, which closes.
    {"exact2048", AOutcome::Recovers, AOutcome::Recovers},
    // The rest of a reply beyond its first block is read to its end.
    {"oversize", AOutcome::CarriesOn, AOutcome::CarriesOn},
    {"close", AOutcome::Recovers, AOutcome::Recovers},
    // 100 ms is well within the read's wait.
    {"delay", AOutcome::CarriesOn, AOutcome::CarriesOn},
    {"away", AOutcome::Reported, AOutcome::Reported},
};

// The replies that may carry what the recorder hands over only once (its
// next host request, a batch of region changes, an overview answer) and
// the overview request's, whose loss leaves the two sides disagreeing on
// which answers are still to come.
inline constexpr const char* kHandOverReplies[] = {"PollState", "CompleteRequest", "GetRegionChanges",
                                                   "RequestWaveform", "GetWaveformAnswer"};

// Whether the text (a log entry, a list of requests) names one of them.
inline bool NamesAHandOverReply(std::string_view text)
{
    for (const char* name : kHandOverReplies)
        if (text.find(name) != std::string_view::npos)
            return true;
    return false;
}

// Once the session runs. Read as zeros, what such a reply carried would be
// lost to both sides, so the PC ends the session and it is brought back.
inline AOutcome RunningOutcome(const AFaultRow& row, bool aCarrierWasSpoiled)
{
    if (row.readAsZeros && aCarrierWasSpoiled)
        return AOutcome::Recovers;
    return row.running;
}

inline bool IsAway(const AFaultRow& row)
{
    return std::string_view(row.fault) == "away";
}
