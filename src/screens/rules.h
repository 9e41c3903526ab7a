#pragma once

class Table;

// The eight rules pages, each under the instructions picture, with a wait for
// RETURN after every page but the last.
void showRules(Table& table);
