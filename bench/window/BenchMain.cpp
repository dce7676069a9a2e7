// The main() of the offscreen window benchmarks: offscreen unless QT_QPA_PLATFORM says otherwise.
#include "bench/window/BenchSupport.h"

#include <QtGlobal>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return brinova::bench::runBenchmarks(argc, argv);
}
