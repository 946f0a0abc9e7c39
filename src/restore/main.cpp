/*
 * Runs the restore tool and exits with the code that Run returns.
 */
#include "restore_app.h"

int main(int argc, char* argv[]) {
    CRestoreApp app(argc, argv);
    return app.Run();
}
