// Start-up of the editor. Until the application object exists this only
// says what is built.
#include <cstdio>

int main()
{
    std::printf("Tolvane 2 Sound Editor: the framework and data layers are built; "
                "the application window comes with the shell.\n");
    return 0;
}
