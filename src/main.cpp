#include "board/Form1.h"
#include "board/Toolkit.h"

int main(int argc, char *argv[])
{
    Toolkit toolkit(argc, argv);
    Form1 form(toolkit);
    return toolkit.run(form);
}
