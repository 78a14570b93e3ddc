#pragma once

class ClientDataSet;

// Fills the table with the sample records stored with the program.
void loadSampleChannels(ClientDataSet& table);
