#pragma once
// The picture_prep command line: turns a PNG or JPEG into a paintable picture (picture
// XML, index map, finished image, stroke image and their previews).
//
//   picture_prep [options] <image.png|image.jpg> <picture.xml>
//
// Exit codes: 0 done; 1 bad command line (unknown option, missing or out-of-range
// value); 2 the image cannot be read; 3 the image is larger than a texture can hold
// (kPictureMaxTextureSide on either side) or has more regions than key colours;
// 4 an output file cannot be written; 5 the region count is outside --expect-regions;
// 6 the picture fails a readability figure (a number cell, a click target or a colour's
// region count) after the merges that the figures ask for.

#include <string>
#include <vector>

// args excludes the program name. Messages go to stderr (and a summary line to stdout).
int RunPicturePrep(const std::vector<std::string>& args);
