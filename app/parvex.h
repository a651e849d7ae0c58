#pragma once

namespace parvex {

// The whole run of the client, from start-up to shut-down; returns the exit code.
int Parvex(int argc, char **argv);

}  // namespace parvex
