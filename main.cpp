// korolevstvo: rule a small kingdom for up to fifty years.
#include "console/program/entry.h"

int main(int argc, char** argv) {
    return run(argc, argv);
}
