// The page's whole program: from the address to the end of the reign.
#pragma once

// Reads the address, opens the console the page shows and plays; gives the
// exit status the command line would.
int run_page();
