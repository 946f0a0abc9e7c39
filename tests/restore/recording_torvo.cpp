// Stands in for the main program in the restore tool's tests: appends its
// arguments, one line per start, to the file named by TORVO_RELAUNCH_RECORD.

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    const char* record = std::getenv("TORVO_RELAUNCH_RECORD");
    if (!record)
        return 1;
    std::FILE* file = std::fopen(record, "a");
    if (!file)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(file, i == 1 ? "%s" : " %s", argv[i]);
    std::fputc('\n', file);
    std::fclose(file);
    return 0;
}
