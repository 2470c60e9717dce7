#!/bin/sh
echo packed tool
