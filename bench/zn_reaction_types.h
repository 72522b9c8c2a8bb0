#pragma once
// The 28 reaction types of a Ziegler-Natta reaction set, by the keywords its switches take.
namespace kt_bench {

inline const char* const kZnReactionTypes[] = {
    "ACT-COCAT",    "ACT-EDONOR",   "ACT-H2",       "ACT-MON",      "ACT-SPON",    "ATACT-PROP",  "CAT-ACTIVATE",
    "CHAIN-INI",    "CHAT-AGENT",   "CHAT-COCAT",   "CHAT-EDONOR",  "CHAT-H2",     "CHAT-MON",    "CHAT-SOL",
    "CHAT-SPON",    "COCAT-POISON", "DEACT-COCAT",  "DEACT-EDONOR", "DEACT-H2",    "DEACT-MON",   "DEACT-POISON",
    "DEACT-SPON",   "FSINH-H2",     "FSINH-POISON", "PROPAGATION",  "RSINH-H2",    "RSINH-POISON", "TDB-POLY"};

}  // namespace kt_bench
