#pragma once
// The command line of assetcheck:
//
//   assetcheck --assets DIR [--skip-label-sprites]
//
// prints one line per problem ("FILE: where: what"), then a summary line. Exit status 0 when
// the content is clean, 1 when there is any problem, 2 on bad arguments (with the usage).
#include <ostream>

int RunAssetcheck(int argc, char** argv, std::ostream& out, std::ostream& err);
