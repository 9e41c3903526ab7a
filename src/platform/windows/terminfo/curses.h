#pragma once

// See term.h beside this file.
