// The release of the system. kelp, plinker and kelptiles name it when asked
// with --version, and kelp's banner carries it ("Kelp v" and the release).
// It lives beside the extension file layout because that is the one place
// kelp and plinker, which links nothing of kelp, both read.
#pragma once

constexpr const char* KELP_RELEASE = "1.00b3";
