/*
 * Two XML texts held as constants, each a codecfile with a single vcodec or acodec section. Where
 * an element has item_data, its own text is one of those entries; the bitrate elements have only
 * items and take their text from there.
 */
#include "common/CodecFiles.h"

const char* const TestH264CodecXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<codecfile>\n"
    "  <vcodec>\n"
    "    <codec>libx264</codec>\n"
    "    <size items=\"320x240,640x480\" item_data=\"320x240,640x480\">320x240</size>\n"
    "    <bitrate items=\"512K,768K\">768K</bitrate>\n"
    "    <frame_rate items=\"25,30\" item_data=\"25,30\">25</frame_rate>\n"
    "    <zoom items=\"Fit,Full\" item_data=\"fit,full\">fit</zoom>\n"
    "    <aspect items=\"4:3,16:9\" item_data=\"4:3,16:9\">4:3</aspect>\n"
    "  </vcodec>\n"
    "</codecfile>\n";

// Entries of items and item_data pair by position, so the channels text 2 belongs to Stereo.
const char* const TestAacCodecXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<codecfile>\n"
    "  <acodec>\n"
    "    <codec>aac</codec>\n"
    "    <bitrate items=\"96K,128K\">128K</bitrate>\n"
    "    <sample_rate items=\"44100,48000\">44100</sample_rate>\n"
    "    <channels items=\"Mono,Stereo\" item_data=\"1,2\">2</channels>\n"
    "  </acodec>\n"
    "</codecfile>\n";
