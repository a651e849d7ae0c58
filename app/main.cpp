#include "app/parvex.h"

int main(int argc, char **argv)
{
    return parvex::Parvex(argc, argv);
}
