// korolevstvo in a web page: the program the page starts.
#include "console/web/web_main.h"

int main() {
    return run_page();
}
